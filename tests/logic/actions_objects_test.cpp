/*
 * Calls the object command handlers directly with raw argument bytes and checks what they leave in
 * the object table, variables, flags, item rooms and console. An argument block holds seven bytes,
 * and those a test does not name are zero. Depending on the command, a byte is a value, an object
 * number or the number of a variable or flag, so tests fill the variables before the call. The
 * steering tests enter through handle_key_event instead, which acts on object 0, the ego, while
 * the player has control.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "console/console.h"
#include "core/anim_object.h"
#include "core/game_state.h"
#include "core/pointer.h"
#include "graphics/view.h"
#include "input/keyboard.h"
#include "input/keys.h"
#include "logic/actions_objects.h"
#include "objects/objects_fixture.h"
#include "resources/objects_file.h"
#include "support/game_folder.h"

namespace korvel {
namespace {

using args = std::array<uint8_t, 7>;

class ObjectActions : public ObjectsTest {};

// The first call finds an entry without OBJ_ANIMATED, so it replaces the flags outright
// (OBJ_FIXED_LOOP is gone) and resets the motion. The second finds it animated and must change
// nothing, or a script that repeats the command would stop an object in mid-motion.
TEST_F(ObjectActions, AnimateObjOnlyStartsAnEntryOnce) {
    anim_object& o = state.anim_objects[9];
    o.flags = OBJ_FIXED_LOOP;
    o.motion = MOTION_WANDER;
    act_animate_obj(args{9}.data());
    EXPECT_EQ(o.flags, OBJ_ANIMATED | OBJ_UPDATING | OBJ_CYCLING);
    EXPECT_EQ(o.motion, MOTION_NORMAL);
    o.motion = MOTION_FOLLOW;
    o.flags |= OBJ_IGNORE_HORIZON;
    act_animate_obj(args{9}.data());
    EXPECT_EQ(o.motion, MOTION_FOLLOW);
    EXPECT_TRUE(o.flags & OBJ_IGNORE_HORIZON);
}

// The table is zeroed first, so it can match the saved copy only if the command rebuilds it.
TEST_F(ObjectActions, SetPriBase48IsTheDefaultTable) {
    const auto defaults = state.priority_table;
    state.priority_table.fill(0);
    act_set_pri_base(args{48}.data());
    EXPECT_EQ(state.priority_table, defaults);
    EXPECT_EQ(state.priority_base_set, 1);
    EXPECT_NE(console_history().find("Priority base set to 48\n"), std::string::npos);
}

// Base 0 spreads ten bands, 5 to 14, over 168 rows, 16.8 rows each: row 16 is still in band 5, row
// 17 is the first in band 6 and row 167 ends in 14. Base 200 lies past the last row, so every row
// counts as above the base and gets band 4.
TEST_F(ObjectActions, SetPriBaseMovesTheBands) {
    act_set_pri_base(args{0}.data());
    EXPECT_EQ(state.priority_table[0], 5);
    EXPECT_EQ(state.priority_table[16], 5);
    EXPECT_EQ(state.priority_table[17], 6);
    EXPECT_EQ(state.priority_table[167], 14);
    act_set_pri_base(args{200}.data());
    for (uint8_t band : state.priority_table) EXPECT_EQ(band, 4);
}

// Positions of two objects and the byte the distance command should store; with both_drawn false
// the second object loses OBJ_DRAWN.
struct distance_case {
    const char* name;
    int x1, y1, x2, y2;
    bool both_drawn;
    int expected;
};

class Distance : public ObjectActions, public ::testing::WithParamInterface<distance_case> {};

// The result is the horizontal plus the vertical distance, not the straight line: 20 columns and
// 10 rows give 30. A sum of 150 + 127 = 277 does not fit a byte and is held at 254, because 255 is
// kept for an object that is not drawn.
TEST_P(Distance, SumsTheAxesFromTheCentres) {
    const distance_case c = GetParam();
    active(1, 2, c.x1, c.y1);
    anim_object& b = active(2, 2, c.x2, c.y2);
    if (!c.both_drawn) b.flags &= uint16_t(~OBJ_DRAWN);
    act_distance(args{1, 2, 30}.data());
    EXPECT_EQ(get_var(30), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Objects, Distance,
                         ::testing::Values(distance_case{"Same", 10, 100, 10, 100, true, 0},
                                           distance_case{"Apart", 10, 100, 30, 90, true, 30},
                                           distance_case{"Limited", 0, 40, 150, 167, true, 254},
                                           distance_case{"NotDrawn", 10, 100, 10, 100, false, 255}),
                         [](const auto& info) { return std::string(info.param.name); });

// Start position, signed offsets and the position wanted afterwards.
struct reposition_case {
    int x, y, dx, dy, want_x, want_y;
};

class Reposition : public ObjectActions, public ::testing::WithParamInterface<reposition_case> {};

TEST_P(Reposition, AddsSignedOffsetsStoppingAtZero) {
    const reposition_case c = GetParam();
    anim_object& o = active(1, 1, c.x, c.y);
    // Variables hold bytes, so a negative offset is stored as its two's complement: -6 becomes 250
    // and -20 becomes 236. The handler has to read them back as signed; from column 3, -6 would
    // lead to -3 and is stopped at 0.
    set_var(40, c.dx & 0xFF);
    set_var(41, c.dy & 0xFF);
    act_reposition(args{1, 40, 41}.data());
    EXPECT_EQ(o.x, c.want_x);
    EXPECT_EQ(o.y, c.want_y);
    EXPECT_TRUE(o.flags & OBJ_REPOSITIONED);
}

INSTANTIATE_TEST_SUITE_P(Objects, Reposition,
                         ::testing::Values(reposition_case{50, 100, -6, 0, 44, 100},   // var 250
                                           reposition_case{3, 100, -6, 0, 0, 100},     // stops at column 0
                                           reposition_case{50, 100, 10, -20, 60, 80},
                                           reposition_case{50, 100, 100, 0, 150, 100}));

// Column 80 is painted with control 0 around the target row, which makes it a place where the
// object may not stand. The plain position command puts it there all the same and moves prev_x
// along, while reposition.to searches for a free spot nearby.
TEST_F(ObjectActions, PositionDoesNotCheckButRepositionToDoes) {
    for (int y = 90; y <= 110; ++y) paint_control(80, 80, y, 0);
    anim_object& o = active(1, 1, 10, 10);
    act_position(args{1, 80, 100}.data());
    EXPECT_EQ(o.x, 80);
    EXPECT_EQ(o.prev_x, 80);
    act_reposition_to(args{1, 80, 100}.data());
    EXPECT_EQ(o.x, 79);  // the spiral tries left first
    EXPECT_EQ(o.y, 100);
}

// The two commands treat their completion flag differently at the start, so flag 90 is set
// beforehand to make a clearing visible. Both OBJ_SKIP_CEL and OBJ_CYCLING must be on after the
// reverse loop has been started.
TEST_F(ObjectActions, EndOfLoopKeepsItsFlagReverseLoopClearsIt) {
    active(1, 1, 50, 100);
    set_flag(90, 1);
    act_end_of_loop(args{1, 90}.data());
    EXPECT_EQ(get_flag(90), 1);
    act_reverse_loop(args{1, 90}.data());
    EXPECT_EQ(get_flag(90), 0);
    const anim_object& o = state.anim_objects[1];
    EXPECT_EQ(o.cycle, CYCLE_REVERSE_LOOP);
    EXPECT_EQ(o.flags & (OBJ_SKIP_CEL | OBJ_CYCLING), OBJ_SKIP_CEL | OBJ_CYCLING);
}

// The distance asked for is 0, less than one step, so the step size of 2 takes its place. The
// completion flag is cleared at the start, so a 1 left from earlier cannot pass for an arrival.
TEST_F(ObjectActions, FollowEgoStopsAtLeastAtItsStepSize) {
    anim_object& o = active(3, 1, 50, 100);
    o.step_size = 2;
    set_flag(77, 1);
    act_follow_ego(args{3, 0, 77}.data());
    EXPECT_EQ(o.follow_distance, 2);
    EXPECT_EQ(o.follow_escape, FOLLOW_FIRST_STEP);
    EXPECT_EQ(get_flag(77), 0);
}

// The arguments are object, column, row, step size and completion flag. Moving the ego takes
// control from the player and copies its direction to variable 6; arrival sets the flag and gives
// control back. The second call asks for step 1, yet the size is 3 afterwards, since the end of a
// move restores the old step.
TEST_F(ObjectActions, MoveObjWithStepZeroKeepsTheStepAndArrivesAtOnce) {
    anim_object& ego = active(0, 1, 50, 100);
    ego.step_size = 3;
    state.player_control = 1;
    act_move_obj(args{0, 80, 100, 0, 66}.data());
    EXPECT_EQ(ego.step_size, 3);
    EXPECT_EQ(ego.direction, 3);
    EXPECT_EQ(get_var(6), 3);
    EXPECT_EQ(state.player_control, 0);
    act_move_obj(args{0, 50, 100, 1, 66}.data());  // already there
    EXPECT_EQ(ego.motion, MOTION_NORMAL);
    EXPECT_EQ(ego.step_size, 3);
    EXPECT_EQ(get_flag(66), 1);
    EXPECT_EQ(state.player_control, 1);
}

// Column 50 is blocked, so drawing has to shift the object to 49. The previous position must
// follow, or the shift would look like a movement.
TEST_F(ObjectActions, DrawPlacesAndShowsTheObject) {
    for (int y = 90; y <= 110; ++y) paint_control(50, 50, y, 0);
    anim_object& o = state.anim_objects[2];
    o.number = 2;
    set_view(o, 1);
    o.x = 50;
    o.y = 100;
    o.flags |= OBJ_SKIP_CEL;
    act_draw(args{2}.data());
    EXPECT_TRUE(o.flags & OBJ_DRAWN);
    EXPECT_EQ(o.x, 49);
    EXPECT_EQ(o.prev_x, 49);
    EXPECT_FALSE(o.flags & OBJ_SKIP_CEL);
    act_erase(args{2}.data());
    EXPECT_FALSE(o.flags & OBJ_DRAWN);
}

// Entry 4 was given no view here, so there is no cel to draw and the flag must stay off.
TEST_F(ObjectActions, DrawWithoutACelDoesNothing) {
    act_draw(args{4}.data());
    EXPECT_FALSE(state.anim_objects[4].flags & OBJ_DRAWN);
}

// Object 64 is the first number past the table. The report names the command that was called, so
// each handler has to pass its own name.
TEST_F(ObjectActions, ObjectsPastTheTableAreReported) {
    act_set_dir(args{64, 10}.data());
    act_animate_obj(args{200}.data());
    EXPECT_NE(console_history().find("set.dir: object 64 does not exist"), std::string::npos);
    EXPECT_NE(console_history().find("animate.obj: object 200 does not exist"), std::string::npos);
}

// For the ego, stopping also clears variable 6 and takes control from the player; starting hands
// control back.
TEST_F(ObjectActions, StopAndStartMotionOfEgo) {
    anim_object& ego = active(0, 1, 50, 100);
    ego.direction = 3;
    set_var(6, 3);
    act_stop_motion(args{0}.data());
    EXPECT_EQ(ego.direction, 0);
    EXPECT_EQ(get_var(6), 0);
    EXPECT_EQ(state.player_control, 0);
    act_start_motion(args{0}.data());
    EXPECT_EQ(state.player_control, 1);
}

// The second argument of put is a variable, so item 3 goes to room 12, not 5. Room 255 means
// carried, and drop sets the room to 0. get.room.v takes the item number from its first variable
// and stores the room in its second: item 2 gives 3.
TEST_F(ObjectActions, ItemsMoveBetweenRooms) {
    const test::bytes image = test::encode_objects({{"?", 0}, {"key", 2}, {"map", 3}, {"rope", 4}});
    ASSERT_EQ(decode_objects(image.data(), image.size()), 0);
    set_var(5, 12);
    act_put(args{3, 5}.data());
    EXPECT_EQ(get_item_room(3), 12);
    act_get(args{1}.data());
    EXPECT_EQ(get_item_room(1), 255);
    set_var(7, 2);
    act_drop(args{1}.data());
    act_get_room_v(args{7, 8}.data());
    EXPECT_EQ(get_var(8), 3);
    set_var(7, 1);
    act_get_room_v(args{7, 8}.data());
    EXPECT_EQ(get_var(8), 0);
    set_var(7, 9);  // no item 9
    act_get_room_v(args{7, 8}.data());
    EXPECT_EQ(get_var(8), 0);
    EXPECT_NE(console_history().find("Error: Can't access object 9."), std::string::npos);
}

struct steer_case {
    const char* name;
    int key;
    int start;      // ego's direction before the key
    int expected;   // after it
    // What handle_key_event returns: 1 when the key was used for steering, 0 when it is left for
    // others.
    int consumed;
};

class Steering : public ObjectActions, public ::testing::WithParamInterface<steer_case> {};

// Directions run clockwise from 1 for up to 8 for up-left. The key of the direction already taken
// stops the ego, as does the centre key. A mouse walk is given up in each case, even for the
// letter, which is not consumed and leaves the direction at 5.
TEST_P(Steering, DirectionKeysTurnAndStopEgo) {
    const steer_case c = GetParam();
    state.player_control = 1;
    anim_object& ego = state.anim_objects[0];
    ego.direction = uint8_t(c.start);
    ego.flags = OBJ_MOUSE_TARGET;
    EXPECT_EQ(handle_key_event(c.key), c.consumed);
    EXPECT_EQ(ego.direction, c.expected);
    EXPECT_FALSE(ego.flags & OBJ_MOUSE_TARGET);
}

INSTANTIATE_TEST_SUITE_P(Objects, Steering,
                         ::testing::Values(steer_case{"Up", KEY_UP, 0, 1, 1},
                                           steer_case{"PgUp", KEY_PGUP, 3, 2, 1},
                                           steer_case{"Right", KEY_RIGHT, 0, 3, 1},
                                           steer_case{"PgDn", KEY_PGDN, 0, 4, 1},
                                           steer_case{"Down", KEY_DOWN, 0, 5, 1},
                                           steer_case{"End", KEY_END, 0, 6, 1},
                                           steer_case{"Left", KEY_LEFT, 0, 7, 1},
                                           steer_case{"Home", KEY_HOME, 0, 8, 1},
                                           steer_case{"SecondPressStops", KEY_RIGHT, 3, 0, 1},
                                           steer_case{"CentreStops", KEY_CENTER, 5, 0, 1},
                                           steer_case{"OtherKey", 'a', 5, 5, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without control the key must be passed on unused and the ego stay still. Key 0 stands for no
// key, so it is not consumed even with control.
TEST_F(ObjectActions, SteeringNeedsPlayerControl) {
    state.player_control = 0;
    EXPECT_EQ(handle_key_event(KEY_RIGHT), 0);
    EXPECT_EQ(state.anim_objects[0].direction, 0);
    state.player_control = 1;
    EXPECT_EQ(handle_key_event(0), 0);
}

// Screen pixels become game pixels by halving x and taking off the 8 lines above the play area:
// 100, 58 gives 50, 50. A click at y 190 is outside the 168 rows, and its target row becomes 231
// rather than 182.
TEST_F(ObjectActions, ClickStartsAMouseWalk) {
    state.play_area_row = 1;  // the play area below the menu bar, as the games configure it
    state.player_control = 1;
    set_pointer(100, 58);
    EXPECT_EQ(handle_key_event(KEY_MOUSE_LEFT), 1);
    const anim_object& ego = state.anim_objects[0];
    EXPECT_TRUE(ego.flags & OBJ_MOUSE_TARGET);
    EXPECT_EQ(ego.target_x, 50);
    EXPECT_EQ(ego.target_y, 50);
    set_pointer(pointer().x, 190);  // below the play area
    handle_key_event(KEY_MOUSE_LEFT);
    EXPECT_EQ(ego.target_y, 231);
}

}  // namespace
}  // namespace korvel
