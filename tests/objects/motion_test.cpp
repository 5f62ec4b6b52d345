/*
 * Places objects by hand, gives them a direction or a motion, and runs the motion code on them for
 * one or more rounds. The motion pass only settles the direction; move_objects then changes the
 * place, so tests that need real movement call the two in that order. Ego is object 0, and its
 * direction is also kept in variable 6.
 */
#include <gtest/gtest.h>

#include "core/game_state.h"
#include "objects/motion.h"
#include "objects/objects_fixture.h"
#include "objects/update.h"

namespace korvel {
namespace {

// An object's place, the target's place, the size of the zone that counts as arrived, and the
// direction expected.
struct direction_case {
    int x, y, tx, ty, zone, expected;
};

class DirectionTo : public ::testing::TestWithParam<direction_case> {};

TEST_P(DirectionTo, ClassifiesBothAxes) {
    const direction_case c = GetParam();
    EXPECT_EQ(direction_to(c.x, c.y, c.tx, c.ty, c.zone), c.expected);
}

// Directions run clockwise from 1 for up to 8 for up-left, and 0 means arrived. An axis counts
// only when its distance reaches the zone: with zone 3, a distance of 3 columns gives right, but 2
// columns give 0.
INSTANTIATE_TEST_SUITE_P(Motion, DirectionTo,
                         ::testing::Values(direction_case{10, 10, 13, 10, 3, 3},   // right
                                           direction_case{10, 10, 12, 10, 3, 0},   // inside the zone
                                           direction_case{10, 10, 7, 7, 3, 8},     // up-left
                                           direction_case{10, 10, 10, 5, 1, 1},    // up
                                           direction_case{10, 10, 20, 0, 1, 2},    // up-right
                                           direction_case{10, 10, 20, 20, 1, 4},   // down-right
                                           direction_case{10, 10, 10, 11, 1, 5},   // down
                                           direction_case{10, 10, 0, 20, 1, 6},    // down-left
                                           direction_case{10, 10, 9, 10, 1, 7}));  // left

// Block (20, 20, 100, 100): the inside is strict on all four sides.
struct block_case {
    int x, y, direction;
    bool blocked;
};

class BlockTest : public ObjectsTest, public ::testing::WithParamInterface<block_case> {};

// The step size is 1, so the pass judges the place one pixel ahead. With strict sides the inside
// runs from 21 to 99: a step from 21 to 20 leaves it and is stopped, while one from 19 to 20 stays
// outside and goes on.
TEST_P(BlockTest, StopsCrossingTheEdgeEitherWay) {
    const block_case c = GetParam();
    state.block_on = 1;
    state.block_x1 = state.block_y1 = 20;
    state.block_x2 = state.block_y2 = 100;
    anim_object& o = active(3, 1, c.x, c.y);
    o.direction = uint8_t(c.direction);
    // The object is not moved here. A blocked step shows as the flag and a direction of 0.
    motion_pass();
    EXPECT_EQ(bool(o.flags & OBJ_BLOCKED), c.blocked);
    EXPECT_EQ(o.direction, c.blocked ? 0 : c.direction);
}

INSTANTIATE_TEST_SUITE_P(Motion, BlockTest,
                         ::testing::Values(block_case{21, 50, 7, true},     // inside to x 20: out
                                           block_case{22, 50, 7, false},    // stays inside
                                           block_case{20, 50, 3, true},     // outside to 21: in
                                           block_case{19, 50, 3, false},    // 19 to 20: still out
                                           block_case{50, 99, 5, true},     // inside to row 100
                                           block_case{50, 101, 1, false},   // 101 to 100: out
                                           block_case{150, 150, 8, false}));  // far away

// From column 50 to 21 takes 29 steps, so the last eleven of the 40 rounds push against the edge.
TEST_F(ObjectsTest, BlockStopsEgoAtTheInnerColumn) {
    state.block_on = 1;
    state.block_x1 = state.block_y1 = 20;
    state.block_x2 = state.block_y2 = 100;
    anim_object& ego = active(0, 1, 50, 50);
    for (int i = 0; i < 40; ++i) {
        // Both are set again each round because a blocked pass clears them, and ego would stand
        // still from then on.
        ego.direction = 7;
        set_var(6, 7);
        motion_pass();
        move_objects();
    }
    EXPECT_EQ(ego.x, 21);
    EXPECT_EQ(get_var(6), 0);
    EXPECT_TRUE(ego.flags & OBJ_BLOCKED);
    // From the same column the same step must now pass, although the block is still on.
    ego.flags |= OBJ_IGNORE_BLOCKS;
    ego.direction = 7;
    motion_pass();
    EXPECT_EQ(ego.direction, 7);
}

TEST_F(ObjectsTest, MoveToArrivesRestoresTheStepAndSetsTheFlag) {
    anim_object& o = active(4, 1, 10, 100);
    o.motion = MOTION_MOVE_TO;
    o.target_x = 14;
    o.target_y = 100;
    o.saved_step_size = 1;
    o.move_done_flag = 70;
    o.step_size = 2;
    // At step 2 the object goes from 10 to 12 and then 14. The third round gives the pass the
    // chance to find it there, end the motion and put back the saved step size of 1.
    for (int i = 0; i < 3; ++i) {
        motion_pass();
        move_objects();
    }
    EXPECT_EQ(o.x, 14);
    EXPECT_EQ(o.motion, MOTION_NORMAL);
    EXPECT_EQ(o.step_size, 1);
    EXPECT_EQ(get_flag(70), 1);
}

TEST_F(ObjectsTest, EndMotionHandsEgoBack) {
    anim_object& ego = active(0, 1, 10, 100);
    ego.motion = MOTION_MOVE_TO;
    // Control is taken away first, so that finding it at 1 afterwards shows end_motion gave it
    // back.
    state.player_control = 0;
    end_motion(0);
    EXPECT_EQ(state.player_control, 1);
    EXPECT_EQ(ego.motion, MOTION_NORMAL);
}

// The follower is two rows from ego, nearer than its distance of 3, so one call ends the motion,
// even though no step has been taken yet.
TEST_F(ObjectsTest, FollowerArrivesWithinItsDistance) {
    active(0, 1, 50, 100);
    anim_object& o = active(5, 1, 50, 102);
    o.motion = MOTION_FOLLOW;
    o.follow_distance = 3;
    o.follow_done_flag = 80;
    o.follow_escape = FOLLOW_FIRST_STEP;
    follow_step(o);
    EXPECT_EQ(o.motion, MOTION_NORMAL);
    EXPECT_EQ(o.direction, 0);
    EXPECT_EQ(get_flag(80), 1);
}

TEST_F(ObjectsTest, FollowerHeadsForEgoThenEscapesWhenStuck) {
    seed_random_with(7);
    active(0, 1, 100, 100);
    anim_object& o = active(5, 1, 20, 100);
    o.motion = MOTION_FOLLOW;
    o.step_size = 2;
    o.follow_distance = 2;
    o.follow_escape = FOLLOW_FIRST_STEP;
    follow_step(o);
    EXPECT_EQ(o.direction, 3);  // first step: straight at ego
    EXPECT_EQ(o.follow_escape, 0);
    // The flag marks an object that stepped without moving. For a follower it means the straight
    // way is closed, so the next call must choose another direction and a count for how long to
    // keep it.
    o.flags |= OBJ_STILL;
    follow_step(o);
    EXPECT_NE(o.direction, 0);
    EXPECT_GE(o.follow_escape, 2);
    // The 80 columns to ego bound the escape: half of them plus one, which is 41. The lower bound
    // is the step size of 2.
    EXPECT_LE(o.follow_escape, (80 / 2) + 1);
    // The escape counts down by the step size without turning.
    o.flags &= uint16_t(~OBJ_STILL);
    const uint8_t escape = o.direction;
    const int left = o.follow_escape;
    follow_step(o);
    EXPECT_EQ(o.direction, escape);
    EXPECT_EQ(o.follow_escape, left - 2 < 0 ? 0 : left - 2);
}

// Taken as an unsigned byte, 2 - 3 would be 255 and start a long escape. It must end as 0 instead;
// the direction stays for this call, and the next one turns to ego.
TEST_F(ObjectsTest, EscapeCountBelowZeroEndsTheEscape) {
    active(0, 1, 100, 100);
    anim_object& o = active(5, 1, 20, 100);
    o.motion = MOTION_FOLLOW;
    o.step_size = 3;
    o.follow_distance = 3;
    o.follow_escape = 2;  // 2 - 3 is negative as a byte
    o.direction = 5;
    follow_step(o);
    EXPECT_EQ(o.follow_escape, 0);
    EXPECT_EQ(o.direction, 5);
    follow_step(o);
    EXPECT_EQ(o.direction, 3);
}

// While the count is above zero, each call takes one off and leaves the direction alone.
TEST_F(ObjectsTest, WanderKeepsItsDirectionUntilTheCountRunsOut) {
    seed_random_with(3);
    anim_object& o = active(6, 1, 50, 100);
    o.motion = MOTION_WANDER;
    o.direction = 4;
    o.wander_steps = 2;
    wander_step(o);
    EXPECT_EQ(o.direction, 4);
    EXPECT_EQ(o.wander_steps, 1);
    o.wander_steps = 0;
    wander_step(o);
    EXPECT_EQ(o.wander_steps, 255);  // a new direction for up to 255 steps
}

// A wanderer that is stuck does not wait for its count of 4 to run out. The new count lies between
// 6 and 50, and for ego the new direction must also reach variable 6.
TEST_F(ObjectsTest, StuckWanderingEgoDrawsANewCount) {
    seed_random_with(5);
    anim_object& ego = active(0, 1, 50, 100);
    ego.motion = MOTION_WANDER;
    ego.wander_steps = 4;
    ego.flags |= OBJ_STILL;
    wander_step(ego);
    EXPECT_GE(ego.wander_steps, 6);
    EXPECT_LE(ego.wander_steps, 50);
    EXPECT_EQ(get_var(6), ego.direction);
}

}  // namespace
}  // namespace korvel
