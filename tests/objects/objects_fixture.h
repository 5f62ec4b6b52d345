// Shared set-up of the object tests: a clean state, a play area of plain
// ground (priority 4) and views with cels of known sizes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/anim_object.h"
#include "core/game_state.h"
#include "graphics/screen.h"
#include "graphics/view.h"
#include "support/fresh_start.h"
#include "support/pixels.h"
#include "support/recording_driver.h"
#include "support/view_builder.h"

namespace korvel {

constexpr uint8_t GROUND = 0x4F;

// Control value c (0..3) under row y from column x1 to x2.
inline void paint_control(int x1, int x2, int y, int c) {
    for (int x = x1; x <= x2; ++x) test::pic_pixel(x, y) = uint8_t(c << 4 | 0x0F);
}

class ObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        start_fresh();
        install_recording_driver();
        state.pic_buffer.fill(GROUND);
        set_default_priority_table();
        // view 1: one loop of four 1x1 cels; view 2: one loop, one 2x2 cel
        const auto dot = test::pixel_cel({"1"}, 0);
        ASSERT_EQ(test::install_view(1, test::build_view({{dot, dot, dot, dot}, {{0, 1, 2, 3}}, ""})), 0);
        ASSERT_EQ(test::install_view(2, test::build_view({{test::pixel_cel({"22", "22"}, 0)}, {{0}}, ""})), 0);
    }

    // An active object (animated, updating, drawn) with a view set.
    anim_object& active(int number, int view, int x, int y) {
        anim_object& o = state.anim_objects[size_t(number)];
        o.number = uint8_t(number);
        o.step_size = o.step_time = o.step_count = o.cycle_time = o.cycle_count = 1;
        set_view(o, view);
        o.flags = OBJ_ANIMATED | OBJ_UPDATING | OBJ_DRAWN;  // not the set-cel correction
        o.x = o.prev_x = int16_t(x);
        o.y = o.prev_y = int16_t(y);
        return o;
    }
};

}  // namespace korvel
