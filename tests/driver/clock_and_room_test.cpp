/*
 * Drives the game clock, the change of room and the remembered input mode through the global state
 * and reads the results back from it. The variables, objects and clock switch are shared by the
 * process, so each test begins with start_fresh. Ticks move the clock only while clock_on is set,
 * and carry through variables 11 to 14. new_room takes the edge from variable 2 and ego's place
 * from object 0, then resets both room and objects.
 */
#include <gtest/gtest.h>

#include "core/anim_object.h"
#include "core/game_clock.h"
#include "core/game_state.h"
#include "input/input_mode.h"
#include "logic/new_room.h"
#include "support/fresh_start.h"

namespace korvel {
namespace {

class ClockAndRoom : public ::testing::Test {
protected:
    void SetUp() override { start_fresh(); }
};

TEST_F(ClockAndRoom, TwelveHundredTicksMakeOneMinute) {
    state.clock_on = 1;
    for (int i = 0; i < 20; ++i) advance_clock();  // running: the count stays in 1..20
    set_var(11, 17);
    set_var(12, 4);
    // At twenty ticks a second, 1200 ticks are 60 seconds: variable 11 comes round to 17 again and
    // variable 12 goes from 4 to 5.
    for (int i = 0; i < 1200; ++i) advance_clock();
    EXPECT_EQ(get_var(11), 17);
    EXPECT_EQ(get_var(12), 5);
}

TEST_F(ClockAndRoom, ClockCarriesIntoHoursAndDays) {
    state.clock_on = 1;
    set_var(11, 59);
    set_var(12, 59);
    set_var(13, 23);
    set_var(14, 255);
    // A fresh count starts at 0, outside its running range of 1..20, so one tick more than a
    // second's twenty is given. Day 255 wraps to 0.
    for (int i = 0; i < 21; ++i) advance_clock();
    EXPECT_EQ(get_var(11), 0);
    EXPECT_EQ(get_var(12), 0);
    EXPECT_EQ(get_var(13), 0);
    EXPECT_EQ(get_var(14), 0);
}

TEST_F(ClockAndRoom, StoppedClockDoesNotMove) {
    for (int i = 0; i < 100; ++i) advance_clock();
    EXPECT_EQ(tick_count(), 0u);
    EXPECT_EQ(get_var(11), 0);
}

TEST_F(ClockAndRoom, NewRoomPlacesEgoOppositeTheEdgeItLeftBy) {
    const struct { int edge; int x, y; } cases[] = {
        {0, 50, 100},    // no edge: ego stays
        {1, 50, 167},    // horizon or top
        {2, 0, 100},     // right
        {3, 50, 37},     // bottom
        {4, 160 - 11, 100},  // left: 160 minus the width
    };
    for (auto c : cases) {
        // new_room moves ego and clears the edge, so each case needs the same start again.
        start_fresh();
        anim_object& ego = state.anim_objects[0];
        ego.x = 50;
        ego.y = 100;
        ego.width = 11;
        set_var(2, c.edge);
        new_room(7);
        EXPECT_EQ(ego.x, c.x) << "edge " << c.edge;
        EXPECT_EQ(ego.y, c.y) << "edge " << c.edge;
        EXPECT_EQ(get_var(2), 0);
    }
}

TEST_F(ClockAndRoom, NewRoomResetsObjectsAndRoomState) {
    set_var(0, 3);
    set_var(4, 9);
    set_var(5, 2);
    state.anim_objects[0].view_number = 12;
    state.anim_objects[5].flags = OBJ_DRAWN | OBJ_ANIMATED | OBJ_CYCLING;
    state.anim_objects[5].step_size = 4;
    state.block_on = 1;
    state.horizon = 80;
    new_room(7);
    EXPECT_EQ(get_var(0), 7);
    // Variable 1 receives the room just left, 3, as variable 0 takes the new one.
    EXPECT_EQ(get_var(1), 3);
    EXPECT_EQ(get_var(4), 0);
    EXPECT_EQ(get_var(5), 0);
    EXPECT_EQ(get_var(16), 12);
    // The drawn and animated flags are gone, cycling is kept and updating is added.
    EXPECT_EQ(state.anim_objects[5].flags, OBJ_CYCLING | OBJ_UPDATING);
    EXPECT_EQ(state.anim_objects[5].step_size, 1);
    EXPECT_EQ(state.anim_objects[63].number, 63);
    EXPECT_EQ(state.player_control, 1);
    EXPECT_EQ(state.block_on, 0);
    EXPECT_EQ(state.horizon, 36);
    EXPECT_EQ(get_flag(5), 1);
    EXPECT_EQ(state.new_room_pending, 1);
}

TEST_F(ClockAndRoom, InputModeIsRememberedAndRestored) {
    state.input_mode = input_normal;
    set_input_mode(input_menu);
    EXPECT_EQ(state.input_mode, input_menu);
    restore_input_mode();
    EXPECT_EQ(state.input_mode, input_normal);
}

}  // namespace
}  // namespace korvel
