/*
 * Checks the rules that animate, move, confine and place screen objects. Apart from the
 * loop-choice table, the tests build on the ObjectsTest fixture: they place objects with active(),
 * adjust their fields, then call either a whole pass (update_objects, move_objects) or one rule
 * such as advance_cel, check_ground or fix_position. Results are read back from the object and
 * from shared variables and flags, so values have to be in place before the call. An object's x is
 * its left column and its y is its bottom row, on a play area of columns 0 to 159 and rows down to
 * 167.
 */
#include <gtest/gtest.h>

#include <vector>

#include "console/console.h"
#include "core/game_state.h"
#include "graphics/view.h"
#include "objects/objects_fixture.h"
#include "objects/update.h"
#include "resources/resource_access.h"
#include "resources/resource_loader.h"
#include "support/fresh_start.h"
#include "support/pixels.h"

namespace korvel {
namespace {

struct loop_case {
    int num_loops;
    // Directions run clockwise from 1, up: 3 is right, 5 down, 7 left and 8 up-left, while 0
    // stands still.
    int direction;
    int version;
    int expected;  // 4: no change
};

class LoopChoice : public ::testing::TestWithParam<loop_case> {};

// There is no ObjectsTest fixture behind this suite, and the loader's version and the current
// loader outlive the test body. It therefore calls start_fresh on entry and again on exit, so that
// the version under test does not carry over.
TEST_P(LoopChoice, FollowsTheTableForTheLoopCount) {
    start_fresh();
    const loop_case c = GetParam();
    v2_loader().version = c.version;
    set_current_loader(&v2_loader());
    anim_object o;
    o.num_loops = uint8_t(c.num_loops);
    o.direction = uint8_t(c.direction);
    EXPECT_EQ(chosen_loop(o), c.expected);
    start_fresh();
}

// The loop count selects the table. Two or three loops know only right (0) and left (1); four add
// down (2) and up (3). That is why direction 1 gives 4, no change, with two loops but 3 with four.
INSTANTIATE_TEST_SUITE_P(Objects, LoopChoice,
                         ::testing::Values(loop_case{2, 3, 0x2917, 0},   // small: right
                                           loop_case{3, 7, 0x2917, 1},   // small: left
                                           loop_case{2, 1, 0x2917, 4},   // small: up keeps the loop
                                           loop_case{2, 5, 0x2917, 4},   // small: down keeps it
                                           loop_case{4, 1, 0x2917, 3},   // large: up
                                           loop_case{4, 5, 0x2917, 2},   // large: down
                                           loop_case{4, 8, 0x2917, 1},   // large: up-left
                                           loop_case{4, 0, 0x2917, 4},   // standing
                                           loop_case{1, 3, 0x2917, 4},   // one loop never turns
                                           loop_case{5, 1, 0x2917, 4},   // five loops: not in 2.917
                                           loop_case{5, 1, 0x3086, 3}));  // five loops in 3.086

// The loop is re-chosen only in the cycles in which the object steps.
TEST_F(ObjectsTest, LoopChangesOnlyInAStepCycle) {
    const auto dot = test::pixel_cel({"1"}, 0);
    // Both loops show the same single cel, so only the loop number can tell them apart. Two loops
    // also put the object in the small table, where direction 7 picks loop 1.
    ASSERT_EQ(test::install_view(3, test::build_view({{dot}, {{0}, {0}}, ""})), 0);
    anim_object& o = active(1, 3, 50, 100);
    o.direction = 7;
    o.step_time = o.step_count = 3;
    update_objects();
    EXPECT_EQ(o.loop_number, 0);  // step_count was 3
    update_objects();
    EXPECT_EQ(o.loop_number, 0);  // 2
    update_objects();
    EXPECT_EQ(o.loop_number, 1);  // 1: steps now
}

// Expected course of one cycling mode over a loop whose cels are numbered 0 to 3.
struct cel_case {
    const char* name;
    uint8_t cycle;
    int start;
    std::vector<int> cels;  // the cel after each change (the first is skipped)
    int flag_at;            // the change after which flag 50 is set, -1: never
};

class CelCycling : public ObjectsTest, public ::testing::WithParamInterface<cel_case> {};

TEST_P(CelCycling, StepsThroughTheLoop) {
    const cel_case c = GetParam();
    anim_object& o = active(1, 1, 50, 100);
    set_cel(o, c.start);
    o.cycle = c.cycle;
    o.loop_done_flag = 50;
    // OBJ_SKIP_CEL makes the first advance_cel keep the start cel, so each list in the table
    // begins with its start value.
    o.flags |= OBJ_SKIP_CEL | OBJ_CYCLING;
    // A non-zero direction makes the reset to 0 at the end of a finished loop visible.
    o.direction = 3;
    for (size_t i = 0; i < c.cels.size(); ++i) {
        advance_cel(o);
        EXPECT_EQ(o.cel_number, c.cels[i]) << "change " << i;
        // Compared after every change, so a flag set too early fails as well as one set too late.
        EXPECT_EQ(get_flag(50), int(i) >= c.flag_at && c.flag_at >= 0) << "change " << i;
    }
    if (c.flag_at >= 0) {
        EXPECT_FALSE(o.flags & OBJ_CYCLING);
        EXPECT_EQ(o.direction, 0);
        EXPECT_EQ(o.cycle, CYCLE_NORMAL);
    }
}

// The two finishing modes end differently. Forward from 0, the flag comes with the change that
// reaches cel 3. Backward from 2, cel 0 is reached at change 2, but the flag waits for change 3,
// which leaves the cel alone. Starting forward on the last cel sets no flag within the three
// changes tried.
INSTANTIATE_TEST_SUITE_P(
    Objects, CelCycling,
    ::testing::Values(cel_case{"EndOfLoopFromZero", CYCLE_END_OF_LOOP, 0, {0, 1, 2, 3}, 3},
                      cel_case{"EndOfLoopFromLast", CYCLE_END_OF_LOOP, 3, {3, 3, 3}, -1},
                      cel_case{"ReverseLoopFromTwo", CYCLE_REVERSE_LOOP, 2, {2, 1, 0, 0}, 3},
                      cel_case{"NormalWraps", CYCLE_NORMAL, 2, {2, 3, 0, 1}, -1},
                      cel_case{"ReverseWraps", CYCLE_REVERSE, 1, {1, 0, 3, 2}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// A cycle_count of 0 stops cycling until cycle.time reloads it.
TEST_F(ObjectsTest, CycleCountZeroHoldsTheCel) {
    anim_object& o = active(1, 1, 50, 100);
    o.flags |= OBJ_CYCLING;
    o.cycle_time = 2;
    o.cycle_count = 2;
    update_objects();
    EXPECT_EQ(o.cel_number, 0);
    update_objects();
    EXPECT_EQ(o.cel_number, 1);
    // The earlier updates show a count of 2 changing the cel on the second pass. If zero were
    // taken as due, this update would move on to cel 2.
    o.cycle_count = 0;
    update_objects();
    EXPECT_EQ(o.cel_number, 1);
}

// One movement step and its border report. Edges are coded 1 top or horizon, 2 right, 3 bottom, 4
// left. Object 0 reports its edge in variable 2; another object puts its number in variable 4 and
// its edge in variable 5.
struct move_case {
    const char* name;
    int number;
    int x, y, direction, step;
    uint16_t flags;
    int want_x, want_y, var2, var4, var5;
};

class Borders : public ObjectsTest, public ::testing::WithParamInterface<move_case> {};

TEST_P(Borders, ClampAndReportTheEdge) {
    const move_case c = GetParam();
    state.horizon = 36;
    // No row of the table expects 9, so a variable that move_objects failed to clear or set would
    // show up.
    set_var(2, 9);  // stale values from an earlier cycle
    set_var(4, 9);
    set_var(5, 9);
    anim_object& o = active(c.number, 2, c.x, c.y);  // 2x2 cel
    o.direction = uint8_t(c.direction);
    o.step_size = uint8_t(c.step);
    o.flags |= c.flags;
    move_objects();
    EXPECT_EQ(o.x, c.want_x);
    EXPECT_EQ(o.y, c.want_y);
    EXPECT_EQ(get_var(2), c.var2);
    EXPECT_EQ(get_var(4), c.var4);
    EXPECT_EQ(get_var(5), c.var5);
}

// Clamping takes the cel's size into account. A 2-wide cel going from 157 by 2 would reach 159,
// but its last valid x is 160 - 2 = 158. With the horizon at 36, 38 - 3 = 35 is pushed back to 37,
// the first row below it. Ignoring the horizon still leaves the top border: 2 - 3 = -1 becomes 1,
// where the 2-high cel covers rows 0 and 1.
INSTANTIATE_TEST_SUITE_P(
    Objects, Borders,
    ::testing::Values(move_case{"EgoLeft", 0, 0, 100, 7, 1, 0, 0, 100, 4, 0, 0},
                      move_case{"EgoRight", 0, 157, 100, 3, 2, 0, 158, 100, 2, 0, 0},
                      move_case{"EgoBottom", 0, 50, 166, 5, 3, 0, 50, 167, 3, 0, 0},
                      move_case{"EgoMouseAtColumnZero", 0, 0, 100, 0, 1, OBJ_MOUSE_TARGET, 0, 100, 4, 0, 0},
                      move_case{"OtherBottom", 7, 50, 167, 5, 1, 0, 50, 167, 0, 7, 3},
                      move_case{"OtherLeft", 7, 1, 100, 7, 3, 0, 0, 100, 0, 7, 4},
                      move_case{"RowEdgeWinsOverColumn", 7, 0, 167, 6, 1, 0, 0, 167, 0, 7, 3},
                      move_case{"Horizon", 7, 50, 38, 1, 3, 0, 50, 37, 0, 7, 1},
                      move_case{"IgnoresHorizon", 7, 50, 38, 1, 3, OBJ_IGNORE_HORIZON, 50, 35, 0, 0, 0},
                      move_case{"TopOfThePlayArea", 7, 50, 2, 1, 3, OBJ_IGNORE_HORIZON, 50, 1, 0, 7, 1},
                      move_case{"NoEdge", 0, 50, 100, 3, 1, 0, 51, 100, 0, 0, 0},
                      move_case{"RepositionedTakesNoStep", 0, 50, 100, 3, 1, OBJ_REPOSITIONED, 50, 100, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Meeting a border counts as the end of a move-to even though the target was not reached: the
// motion returns to normal, the saved step size is restored and the done flag is set, so whatever
// waits on that flag is not left hanging.
TEST_F(ObjectsTest, MoveToEndsAtABorder) {
    anim_object& o = active(7, 2, 0, 100);
    o.direction = 7;
    o.motion = MOTION_MOVE_TO;
    o.saved_step_size = 3;
    o.move_done_flag = 60;
    move_objects();
    EXPECT_EQ(o.motion, MOTION_NORMAL);
    EXPECT_EQ(o.step_size, 3);
    EXPECT_EQ(get_flag(60), 1);
}

// Control values are 0 barrier, 1 conditional barrier, 2 signal and 3 water. Flag 0 reports water
// and flag 3 the signal; both are checked even when the ground is refused.
struct ground_case {
    const char* name;
    int control;      // under the whole baseline; -1: plain ground
    uint16_t flags;
    int priority;     // 0: from the row
    bool ok;
    int flag0, flag3;
};

class Ground : public ObjectsTest, public ::testing::WithParamInterface<ground_case> {};

TEST_P(Ground, ControlValuesAndRestrictions) {
    const ground_case c = GetParam();
    anim_object& o = active(0, 2, 50, 100);
    // Columns 50 and 51 are the full width of the 2-wide cel, so its whole baseline lies on the
    // one control value.
    if (c.control >= 0) paint_control(50, 51, 100, c.control);
    o.flags |= c.flags;
    if (c.priority) {
        o.flags |= OBJ_FIXED_PRIORITY;
        o.priority = uint8_t(c.priority);
    }
    EXPECT_EQ(check_ground(o), c.ok);
    EXPECT_EQ(get_flag(0), c.flag0);
    EXPECT_EQ(get_flag(3), c.flag3);
    if (!c.priority) {
        EXPECT_EQ(o.priority, 9);  // row 100 of the default table
    }
}

// Priority 15 bypasses the control values altogether: a barrier no longer blocks, a land-only
// object may stand over water, and flag 0 stays clear there. OBJ_IGNORE_BLOCKS lifts the
// conditional barrier.
INSTANTIATE_TEST_SUITE_P(
    Objects, Ground,
    ::testing::Values(ground_case{"Plain", -1, 0, 0, true, 0, 0},
                      ground_case{"Barrier", 0, 0, 0, false, 1, 0},  // the walk stops at once, water still true,
                      ground_case{"ConditionalBarrier", 1, 0, 0, false, 0, 0},
                      ground_case{"ConditionalIgnored", 1, OBJ_IGNORE_BLOCKS, 0, true, 0, 0},
                      ground_case{"Signal", 2, 0, 0, true, 0, 1},
                      ground_case{"Water", 3, 0, 0, true, 1, 0},
                      ground_case{"WaterOnlyOnWater", 3, OBJ_WATER_ONLY, 0, true, 1, 0},
                      ground_case{"WaterOnlyOnLand", -1, OBJ_WATER_ONLY, 0, false, 0, 0},
                      ground_case{"LandOnlyOnWater", 3, OBJ_LAND_ONLY, 0, false, 1, 0},
                      ground_case{"Priority15OverBarrier", 0, 0, 15, true, 0, 0},
                      ground_case{"Priority15OverWater", 3, OBJ_LAND_ONLY, 15, true, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Half water, half land is not water: a water-only object may not stand there.
TEST_F(ObjectsTest, ShoreIsNotWater) {
    anim_object& o = active(0, 2, 50, 100);
    // Only the left of the two baseline columns is water; the single land column is enough to
    // clear flag 0.
    paint_control(50, 50, 100, 3);
    o.flags |= OBJ_WATER_ONLY;
    EXPECT_FALSE(check_ground(o));
    EXPECT_EQ(get_flag(0), 0);
}

// update_objects drops OBJ_WATER_ONLY from object 0 but leaves it on object 5, so for object 0 it
// has to be set again before each update that should obey it.
TEST_F(ObjectsTest, EgoWaterRestrictionLastsOneCycle) {
    anim_object& ego = active(0, 2, 50, 100);
    anim_object& other = active(5, 2, 90, 100);
    ego.flags |= OBJ_WATER_ONLY;
    other.flags |= OBJ_WATER_ONLY;
    update_objects();
    EXPECT_FALSE(ego.flags & OBJ_WATER_ONLY);
    EXPECT_TRUE(other.flags & OBJ_WATER_ONLY);
}

// Walking towards each other on one row, each stops at its last place
// once the column ranges would touch.
TEST_F(ObjectsTest, EqualBaselinesCollide) {
    anim_object& a = active(1, 2, 40, 100);
    anim_object& b = active(2, 2, 50, 100);
    a.direction = 3;
    b.direction = 7;
    // Object 1 moves first. After three passes they stand at 43 and 47; in the fourth, a reaches
    // 44 and b's step to 46 would touch a's range 44..46, so b stays. The remaining passes show
    // that neither creeps closer.
    for (int i = 0; i < 10; ++i) move_objects();
    EXPECT_EQ(a.x, 44);  // at 45 its range (45..47) would touch b's at 47
    EXPECT_EQ(b.x, 47);
}

// With the columns overlapping throughout, a hit depends on the rows: the baseline must have
// passed the other object's since prev_y, here from 99 to 101 across 100. Going from 101 to 102
// crosses nothing.
TEST_F(ObjectsTest, CrossingBaselinesCollide) {
    anim_object& a = active(1, 2, 50, 99);
    active(2, 2, 50, 100);
    a.y = 101;  // was above b at the last update, now below it
    EXPECT_TRUE(hits_object(a));
    a.prev_y = 101;  // stood below already
    a.y = 102;
    EXPECT_FALSE(hits_object(a));
    a.flags |= OBJ_IGNORE_OBJECTS;
    // Equal baselines would normally collide, so this shows the ignore flag overriding that rule
    // too.
    a.y = 100;
    EXPECT_FALSE(hits_object(a));
}

// A 1x1 object on a barrier row with free columns at the listed offsets
// goes to the one the spiral meets first.
struct spiral_case {
    const char* name;
    std::vector<std::pair<int, int>> free;
    int dx, dy;
};

// The search goes left, down, right, up with legs of 1, 1, 2, 2, 3, 3, 4 steps. From (0,0) it
// visits (-1,0), (-1,1), (0,1), (1,1), (1,0), (1,-1), then runs left to (-2,-1), down to (-2,2)
// and right to (2,2).
class Spiral : public ObjectsTest, public ::testing::WithParamInterface<spiral_case> {};

TEST_P(Spiral, TakesTheFirstFreePlace) {
    const spiral_case c = GetParam();
    // The barrier also covers the starting place, which forces a search, and reaches ten rows
    // either way, beyond the listed offsets.
    for (int y = 90; y <= 110; ++y) paint_control(0, 159, y, 0);
    for (const auto& [dx, dy] : c.free) test::pic_pixel(80 + dx, 100 + dy) = GROUND;
    anim_object& o = active(1, 1, 80, 100);
    fix_position(1);
    EXPECT_EQ(o.x, 80 + c.dx);
    EXPECT_EQ(o.y, 100 + c.dy);
}

INSTANTIATE_TEST_SUITE_P(
    Objects, Spiral,
    ::testing::Values(spiral_case{"LeftBeforeBelow", {{-1, 0}, {-1, 1}}, -1, 0},
                      spiral_case{"BelowBeforeRight", {{-1, 1}, {0, 1}, {1, 1}}, -1, 1},
                      spiral_case{"RightLegAfterDown", {{0, 1}, {1, 1}}, 0, 1},
                      spiral_case{"UpLeg", {{1, -1}, {1, 0}}, 1, 0},
                      spiral_case{"SecondRing", {{-2, -1}, {-2, 0}}, -2, -1},
                      spiral_case{"ThirdLegOfRingTwo", {{2, 2}}, 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A failed search must put the object back where it began and name it on the console, rather than
// leave it at the last place tried.
TEST_F(ObjectsTest, SpiralWithNoPlaceLeavesTheObject) {
    state.pic_buffer.fill(0x0F);  // barrier everywhere
    anim_object& o = active(3, 1, 80, 100);
    fix_position(3);
    EXPECT_EQ(o.x, 80);
    EXPECT_EQ(o.y, 100);
    EXPECT_NE(console_history().find("object 3: no free place"), std::string::npos);
}

// The horizon row itself is refused: with the horizon at 50, y = 50 fails and 51 passes. Ignoring
// the horizon does not lift the side borders, as 159 + 2 = 161 runs past column 160.
TEST_F(ObjectsTest, PositionOkHonoursTheHorizon) {
    state.horizon = 50;
    anim_object& o = active(1, 2, 10, 50);
    EXPECT_FALSE(position_ok(o));
    o.y = 51;
    EXPECT_TRUE(position_ok(o));
    o.y = 50;
    o.flags |= OBJ_IGNORE_HORIZON;
    EXPECT_TRUE(position_ok(o));
    o.x = 159;  // a 2-wide cel overhangs the right border
    EXPECT_FALSE(position_ok(o));
}

}  // namespace
}  // namespace korvel
