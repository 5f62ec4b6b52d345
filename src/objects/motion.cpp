/*
 * Picks a direction for each active object whose step_count is 1, by its motion kind, then stops
 * it if its next step would cross the block rectangle's edge. Move-to and follow both take their
 * heading from direction_to, where 0 means close enough and ends the motion. Positions are only
 * read here.
 */
#include "objects/motion.h"

#include <cstdlib>

#include "core/game_state.h"
#include "core/reserved.h"
#include "objects/update.h"

namespace korvel {

namespace {

// Indexed by column class + 3 x row class (0 before, 1 within, 2 after).
constexpr uint8_t dir_table[9] = {8, 1, 2, 7, 0, 3, 6, 5, 4};

// Zone must be at least 1: with 3, differences of -2 to 2 are within, but with 0 none is.
int axis_class(int d, int zone) {
    if (d <= -zone) return 0;
    if (d >= zone) return 2;
    return 1;
}

bool in_block(int px, int py) {
    return state.block_x1 < px && px < state.block_x2 && state.block_y1 < py && py < state.block_y2;
}

bool is_ego(const anim_object& o) { return o.number == EGO; }

// A random escape from an obstacle: a non-zero direction for a random distance.
void start_escape(anim_object& o, int ego_column, int ego_row, int column) {
    do {
        o.direction = uint8_t(random_below(9));
    } while (o.direction == 0);
    // Half the distance to ego plus one: 20 rows and 40 columns apart give 31. Past the check
    // below, m exceeds the step size, so the redraw loop can end.
    const int m = (std::abs(ego_row - o.y) + std::abs(ego_column - column)) / 2 + 1;
    if (m <= o.step_size) {
        o.follow_escape = o.step_size;
        return;
    }
    do {
        o.follow_escape = uint8_t(random_below(uint32_t(m)));
    } while (o.follow_escape < o.step_size);
}

}  // namespace

// From (10, 50) to (30, 50) with zone 1 the classes are 2 and 1, so entry 5 gives direction 3,
// right.
int direction_to(int x, int y, int tx, int ty, int zone) {
    return dir_table[axis_class(tx - x, zone) + 3 * axis_class(ty - y, zone)];
}

// Leaves direction alone; move_to_step has already set it to 0.
void end_motion(int number) {
    if (number < 0 || number >= MAX_OBJECTS) return;
    anim_object& o = state.anim_objects[size_t(number)];
    if (o.motion == MOTION_MOVE_TO) {
        o.step_size = o.saved_step_size;
        set_flag(o.move_done_flag, 1);
    }
    o.motion = MOTION_NORMAL;
    if (number == EGO) state.player_control = 1;
}

void move_to_step(anim_object& o) {
    o.direction = uint8_t(direction_to(o.x, o.y, o.target_x, o.target_y, o.step_size));
    if (is_ego(o)) set_var(VAR_EGO_DIRECTION, o.direction);
    if (o.direction == 0) end_motion(o.number);
}

void block_test(anim_object& o) {
    const bool inside_now = in_block(o.x, o.y);
    const int d = o.direction < 9 ? o.direction : 0;
    const int nx = o.x + o.step_size * dir_dx[d];
    const int ny = o.y + o.step_size * dir_dy[d];
    // Compares sides, so an object inside is kept in just as one outside is kept out.
    if (in_block(nx, ny) == inside_now) {
        o.flags &= uint16_t(~OBJ_BLOCKED);
        return;
    }
    o.flags |= OBJ_BLOCKED;
    o.direction = 0;
    if (is_ego(o)) set_var(VAR_EGO_DIRECTION, 0);
}

void wander_step(anim_object& o) {
    const uint8_t n = o.wander_steps;
    o.wander_steps = uint8_t(n - 1);
    if (n != 0 && !(o.flags & OBJ_STILL)) return;
    o.direction = uint8_t(random_below(9));
    if (!is_ego(o)) return;
    set_var(VAR_EGO_DIRECTION, o.direction);
    while (o.wander_steps <= 5) o.wander_steps = uint8_t(random_below(51));
}

void follow_step(anim_object& o) {
    const anim_object& ego = state.anim_objects[EGO];
    const int ego_column = ego.x + ego.width / 2;
    const int column = o.x + o.width / 2;
    const int d = direction_to(column, o.y, ego_column, ego.y, o.follow_distance);
    if (d == 0) {
        o.direction = 0;
        o.motion = MOTION_NORMAL;
        set_flag(o.follow_done_flag, 1);
        return;
    }
    // The marker skips the still test once, so a new follow heads for ego first.
    if (o.follow_escape == FOLLOW_FIRST_STEP) {
        o.follow_escape = 0;
    } else if (o.flags & OBJ_STILL) {
        start_escape(o, ego_column, ego.y, column);
        return;
    }
    if (o.follow_escape != 0) {
        // The byte wraps when the step exceeds what is left: 3 - 5 gives 254, which counts as
        // finished.
        const uint8_t left = uint8_t(o.follow_escape - o.step_size);
        o.follow_escape = left >= 128 ? 0 : left;
        return;
    }
    o.direction = uint8_t(d);
}

void motion_pass() {
    for (anim_object& o : state.anim_objects) {
        if (!is_active(o) || o.step_count != 1) continue;
        switch (o.motion) {
        case MOTION_WANDER: wander_step(o); break;
        case MOTION_FOLLOW: follow_step(o); break;
        case MOTION_MOVE_TO: move_to_step(o); break;
        default: break;
        }
        // Runs after the switch so that it tests the direction just chosen.
        if (state.block_on && !(o.flags & OBJ_IGNORE_BLOCKS) && o.direction != 0) block_test(o);
    }
}

}  // namespace korvel
