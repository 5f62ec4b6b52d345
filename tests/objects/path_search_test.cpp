/*
 * Paints rooms out of control lines, asks find_path for a way through them, and then walks the
 * corners it returns to see whether the game's own movement rules accept every step. The search
 * and the walk therefore check each other: a way that cuts through a barrier or the block
 * rectangle fails in the walk. The last test goes through the click walk, which plans from ego's
 * place and target and then hands out one aim after another.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "objects/click_walk.h"
#include "objects/motion.h"
#include "objects/objects_fixture.h"
#include "objects/path_search.h"
#include "objects/update.h"

namespace korvel {
namespace {

// The control values as they stand in the upper four bits of a picture pixel, where paint_control
// puts them.
constexpr int BARRIER = 0, CONDITIONAL = 1, SIGNAL = 2, WATER = 3;

// Control value c over the rectangle's rows.
void paint_box(int x1, int x2, int y1, int y2, int c) {
    for (int y = y1; y <= y2; ++y) paint_control(x1, x2, y, c);
}

// A room to paint, the way asked for, and the walker's width and step. When no way exists, the
// list of corners must be empty.
struct room_case {
    const char* name;
    std::function<void()> paint;
    path_point start, target;
    int width, step;
    bool way;  // whether a way exists
};

class PathSearch : public ObjectsTest, public ::testing::WithParamInterface<room_case> {
protected:
    // Walks the corners as a click walk does, each step checked by the
    // move pass's own rules; returns where the walk ended.
    path_point walk(const room_case& c, const std::vector<path_point>& corners) {
        anim_object& o = active(0, 1, c.start.x, c.start.y);
        o.width = int16_t(c.width);
        o.step_size = uint8_t(c.step);
        size_t next = 0;
        // The limit ends a walk that circles without arriving; the caller then sees that it
        // stopped away from the target.
        for (int steps = 0; steps < 1000; ++steps) {
            // Corners nearer than one step count as reached. The last one is never skipped, which
            // keeps the index inside the list, so the list must not be empty.
            while (next + 1 < corners.size() &&
                   direction_to(o.x, o.y, corners[next].x, corners[next].y, c.step) == 0)
                ++next;
            const int d = direction_to(o.x, o.y, corners[next].x, corners[next].y, c.step);
            if (d == 0) break;
            o.x = int16_t(o.x + dir_dx[d] * c.step);
            o.y = int16_t(o.y + dir_dy[d] * c.step);
            EXPECT_TRUE(position_ok(o)) << o.x << "," << o.y;
            EXPECT_GT(o.x, 0) << "column 0 leaves the room";
            EXPECT_TRUE(check_ground(o)) << "on a barrier at " << o.x << "," << o.y;
            // The whole baseline is looked at, not just its left end. Water and signal pixels are
            // allowed only when the target itself lies on the same kind of ground.
            for (int x = o.x; x < o.x + c.width; ++x) {
                const int ground = ground_at(x, o.y);
                const bool target_there = ground_at(c.target.x, c.target.y) == ground;
                if (ground == GROUND_WATER || ground == GROUND_SIGNAL) {
                    EXPECT_TRUE(target_there) << "on control " << ground << " at " << o.x << "," << o.y;
                }
            }
        }
        return {o.x, o.y};
    }
};

TEST_P(PathSearch, FindsAWayTheMovePassAllows) {
    const room_case c = GetParam();
    state.horizon = 36;
    c.paint();
    path_request request{c.start, c.target, c.width, 1, c.step};
    const std::vector<path_point> corners = find_path(request);
    if (!c.way) {
        EXPECT_TRUE(corners.empty());
        return;
    }
    ASSERT_FALSE(corners.empty());
    // The list ends exactly on the target, but a walker may not: 80 columns are no multiple of 3,
    // so the case with step 3 can stop one or two pixels short.
    EXPECT_EQ(corners.back(), c.target);
    const path_point end = walk(c, corners);
    EXPECT_LT(std::abs(end.x - c.target.x), c.step);
    EXPECT_LT(std::abs(end.y - c.target.y), c.step);
}

// The gap is rows 100 to 110. Start and target are both at row 150, so the straight way is closed
// and the search has to go up and come back down.
const auto wall_with_gap = [] {
    paint_box(78, 80, 37, 99, BARRIER);
    paint_box(78, 80, 111, 167, BARRIER);
};
// From just under the horizon at 36 to the bottom row, so nothing is left to pass through.
const auto closed_wall = [] { paint_box(78, 80, 37, 167, BARRIER); };

// The pond and signal cases come in pairs with the same paint and a different target, since the
// target decides whether that ground may be entered. The room above the horizon has no obstacle at
// all; row 20 is simply out of reach.
INSTANTIATE_TEST_SUITE_P(
    Rooms, PathSearch,
    ::testing::Values(
        room_case{"WallWithAGap", wall_with_gap, {40, 150}, {120, 150}, 3, 1, true},
        room_case{"WallWithAGapInSteps", wall_with_gap, {40, 150}, {120, 150}, 7, 3, true},
        room_case{"OneRowGap", [] { paint_box(78, 80, 37, 99, BARRIER); paint_box(78, 80, 101, 167, BARRIER); },
                  {40, 150}, {120, 150}, 3, 1, true},  // a baseline is one row high
        room_case{"NoWay", closed_wall, {40, 150}, {120, 150}, 3, 1, false},
        room_case{"ConditionalBarrier", [] { paint_box(78, 80, 37, 167, CONDITIONAL); }, {40, 150}, {120, 150}, 3, 1,
                  false},
        room_case{"AroundAPond", [] { paint_box(50, 110, 60, 160, WATER); }, {30, 110}, {130, 110}, 5, 1, true},
        room_case{"IntoThePond", [] { paint_box(50, 110, 60, 160, WATER); }, {30, 110}, {80, 110}, 5, 1, true},
        room_case{"OverASignalLineOnlyToIt", [] { paint_box(1, 159, 100, 100, SIGNAL); }, {40, 150}, {40, 60}, 3, 1,
                  false},
        room_case{"ToTheSignalLine", [] { paint_box(1, 159, 100, 100, SIGNAL); }, {40, 150}, {40, 100}, 3, 1, true},
        room_case{"AboveTheHorizon", [] {}, {40, 150}, {40, 20}, 3, 1, false}),
    [](const ::testing::TestParamInfo<room_case>& info) { return std::string(info.param.name); });

// A way around the block rectangle: ego outside it never steps in.
TEST_F(PathSearch, KeepsOutOfTheBlockRectangle) {
    state.horizon = 36;
    state.block_on = 1;
    // The bottom edge lies under the last row, so the only way round is over the top, between the
    // horizon at 36 and the edge at 40.
    state.block_x1 = 60, state.block_y1 = 40, state.block_x2 = 100, state.block_y2 = 168;
    const room_case c{"Block", [] {}, {40, 150}, {120, 150}, 3, 1, true};
    const std::vector<path_point> corners = find_path({c.start, c.target, c.width, 1, c.step});
    ASSERT_FALSE(corners.empty());
    ASSERT_EQ(corners.back(), c.target);
    anim_object& o = active(0, 1, c.start.x, c.start.y);
    state.anim_objects[0].width = 3;
    // A corner counts only when met exactly, as the zone is 1. The check on a blocked step also
    // ends the loop, which would otherwise stay at one place without end.
    for (size_t next = 0; next < corners.size();) {
        const int d = direction_to(o.x, o.y, corners[next].x, corners[next].y, 1);
        if (d == 0) {
            ++next;
            continue;
        }
        o.direction = uint8_t(d);
        // Clears the direction when the next step would cross the edge, so it has to run before
        // the step is taken.
        block_test(o);
        ASSERT_NE(o.direction, 0) << "blocked at " << o.x << "," << o.y;
        o.x = int16_t(o.x + dir_dx[d]);
        o.y = int16_t(o.y + dir_dy[d]);
    }
    EXPECT_EQ((path_point{o.x, o.y}), c.target);
}

// A click walk heads for one corner after another, the mouse-walk flag
// set throughout, and straight for the click with ClickWalk=straight.
TEST_F(PathSearch, AClickWalkHeadsForEachCornerInTurn) {
    state.horizon = 36;
    wall_with_gap();
    // The wall stays painted for both styles: the straight one must aim at the click even though
    // the wall is in between.
    for (const click_walk_style style : {click_walk_style::around, click_walk_style::straight}) {
        set_click_walk_style(style);
        anim_object& e = active(0, 2, 40, 150);
        e.flags |= OBJ_MOUSE_TARGET;
        e.target_x = 120;
        e.target_y = 150;
        plan_click_walk();
        const std::vector<path_point> corners = click_walk_corners();
        if (style == click_walk_style::straight) {
            EXPECT_TRUE(corners.empty());
            EXPECT_EQ(click_walk_aim(), (path_point{120, 150}));
            continue;
        }
        ASSERT_GE(corners.size(), 2u);
        EXPECT_EQ(click_walk_aim(), corners[0]);
        // Ego is set down on the first corner instead of walking there, which is enough to make
        // the aim move on to the second.
        e.x = int16_t(corners[0].x), e.y = int16_t(corners[0].y);
        EXPECT_EQ(click_walk_aim(), corners[1]);
        // A new target (a key, another click) leaves the way behind.
        e.target_x = 10;
        EXPECT_EQ(click_walk_aim(), (path_point{10, 150}));
        EXPECT_TRUE(click_walk_corners().empty());
    }
}

}  // namespace
}  // namespace korvel
