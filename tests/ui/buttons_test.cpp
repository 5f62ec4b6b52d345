/*
 * Probes a button drawn at 100, 50 just inside and just outside its edges: x 97 to 118 and y 47 to
 * 60 hit, the next pixel misses.
 */
#include <gtest/gtest.h>

#include "core/pointer.h"
#include "ui/buttons.h"

namespace korvel {
namespace {

struct button_point {
    int x, y;
    int hit;
};

TEST(Buttons, AClickHitsInsideTheInnerBevel) {
    const button_point points[] = {
        {97, 47, 1}, {118, 60, 1}, {119, 60, 0}, {96, 47, 0}, {97, 46, 0}, {118, 61, 0},
    };
    for (const button_point& p : points) {
        set_pointer(p.x, p.y);
        EXPECT_EQ(button_hit(100, 50, "OK"), p.hit) << p.x << "," << p.y;
    }
    set_pointer(0, 0);  // where a fresh start has it
}

}  // namespace
}  // namespace korvel
