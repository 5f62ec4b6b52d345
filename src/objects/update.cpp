/*
 * Advances the animated objects by one cycle, working in place on state.anim_objects. Loops and
 * cels are chosen first, while the sprites still stand in the picture. Then the sprites are
 * erased, the objects take their steps, and the sprites are drawn and shown again. The steps must
 * fall between erasing and drawing, because the ground is read from pic_buffer, into which the
 * sprites are painted. A refused step goes back to its old place, and fix_position searches
 * outwards from there.
 */
#include "objects/update.h"

#include "core/game_state.h"
#include "core/log.h"
#include "core/reserved.h"
#include "graphics/screen.h"
#include "graphics/view.h"
#include "objects/motion.h"
#include "objects/sprites.h"
#include "resources/resource_access.h"

namespace korvel {

// Standing, up, up-right, right, down-right, down, down-left, left, up-left.
const int dir_dx[9] = {0, 0, 1, 1, 1, 0, -1, -1, -1};
// Rows grow downwards, so a step up is -1.
const int dir_dy[9] = {0, -1, -1, 0, 1, 1, 1, 0, -1};
// 4: keep the loop. Small views have right (0) and left (1) loops only.
const int loop_for_dir_small[9] = {4, 4, 0, 0, 0, 4, 1, 1, 1};
const int loop_for_dir_large[9] = {4, 3, 0, 0, 0, 2, 1, 1, 1};

namespace {

// MAX_X is one past the last column and is compared with x + width; MAX_Y is the last row itself,
// since an object's y is its bottom row.
constexpr int MAX_X = GAME_WIDTH;
constexpr int MAX_Y = GAME_HEIGHT - 1;
// The version whose views of five or more loops still turn with the direction.
constexpr int VERSION_TURNS_ANY_VIEW = 0x3086;

enum edge_code { EDGE_NONE = 0, EDGE_TOP = 1, EDGE_RIGHT = 2, EDGE_BOTTOM = 3, EDGE_LEFT = 4 };

int emulated_version() { return current_loader() ? current_loader()->version : 0; }

// Turns the object only when step_count is 1, the cycle in which move_object counts it down to 0
// and takes the step. A loop the view lacks is ignored.
void choose_loop(anim_object& o) {
    const int loop = chosen_loop(o);
    if (o.step_count == 1 && loop != 4 && loop != o.loop_number && loop < o.num_loops) set_loop(o, loop);
}

// With a cycle_time of 3 the cel advances in every third cycle. A cycle_count of 0 holds the cel.
void cycle_cel(anim_object& o) {
    if (!(o.flags & OBJ_CYCLING) || o.cycle_count == 0) return;
    if (--o.cycle_count != 0) return;
    advance_cel(o);
    o.cycle_count = o.cycle_time;
}

void finish_loop(anim_object& o) {
    set_flag(o.loop_done_flag, 1);
    o.flags &= uint16_t(~OBJ_CYCLING);
    o.direction = 0;
    o.cycle = CYCLE_NORMAL;
}

// Clamps the new position to the play area and the horizon; returns the edge.
int clamp_to_borders(const anim_object& o, int& nx, int& ny) {
    // Columns are tested before rows, so in a corner the top or bottom edge replaces the left or
    // right one. An object 10 rows high covers ny - 9 to ny, so its smallest ny is 9.
    int edge = EDGE_NONE;
    if (nx < 0) {
        nx = 0;
        edge = EDGE_LEFT;
    } else if (o.number == EGO && nx == 0 && (o.flags & OBJ_MOUSE_TARGET)) {
        edge = EDGE_LEFT;  // so a click at the left border leaves the room
    } else if (nx + o.width > MAX_X) {
        nx = MAX_X - o.width;
        edge = EDGE_RIGHT;
    }
    if (ny - o.height + 1 < 0) {
        ny = o.height - 1;
        edge = EDGE_TOP;
    } else if (ny > MAX_Y) {
        ny = MAX_Y;
        edge = EDGE_BOTTOM;
    } else if (!(o.flags & OBJ_IGNORE_HORIZON) && ny <= state.horizon) {
        ny = state.horizon + 1;
        edge = EDGE_TOP;
    }
    return edge;
}

// Objects other than ego share one pair of variables, so the last one to reach an edge in a cycle
// is the one reported.
void report_edge(anim_object& o, int edge) {
    if (o.number == EGO) {
        set_var(VAR_EGO_EDGE, edge);
    } else {
        set_var(VAR_EDGE_OBJECT, o.number);
        set_var(VAR_OBJECT_EDGE, edge);
    }
    if (o.motion == MOTION_MOVE_TO) end_motion(o.number);
}

void move_object(anim_object& o) {
    // A count of 0 steps at once, so a step_time of 0 or 1 moves the object in every cycle.
    if (o.step_count != 0 && --o.step_count != 0) return;
    o.step_count = o.step_time;
    const int old_x = o.x, old_y = o.y;
    int nx = o.x, ny = o.y;
    // A repositioned object takes no step of its own this time, but its new place is still clamped
    // and checked below.
    if (!(o.flags & OBJ_REPOSITIONED) && o.direction < 9) {
        nx += o.step_size * dir_dx[o.direction];
        ny += o.step_size * dir_dy[o.direction];
    }
    int edge = clamp_to_borders(o, nx, ny);
    // The new place is stored before it is tested, because hits_object and check_ground read it
    // from the object.
    o.x = int16_t(nx);
    o.y = int16_t(ny);
    if (hits_object(o) || !check_ground(o)) {
        o.x = int16_t(old_x);
        o.y = int16_t(old_y);
        edge = EDGE_NONE;
        // The old place may no longer be free either, so it is tested too. When it is, that test
        // also sets the priority and ego's ground flags back to match it.
        fix_position(o.number);
    }
    if (edge != EDGE_NONE) report_edge(o, edge);
    o.flags &= uint16_t(~OBJ_REPOSITIONED);
}

// check_ground comes last because it writes the priority and ego's flags; when all three tests
// pass, those values belong to the accepted place.
bool acceptable(anim_object& o) { return position_ok(o) && !hits_object(o) && check_ground(o); }

}  // namespace

// Facing up (direction 1), a three-loop view gets 4 and keeps its loop, while a four-loop view
// gets loop 3. A direction above 8 counts as standing.
int chosen_loop(const anim_object& o) {
    const int direction = o.direction < 9 ? o.direction : 0;
    if (o.num_loops == 2 || o.num_loops == 3) return loop_for_dir_small[direction];
    if (o.num_loops == 4 || emulated_version() == VERSION_TURNS_ANY_VIEW) return loop_for_dir_large[direction];
    return 4;
}

void update_objects() {
    int active = 0;
    for (anim_object& o : state.anim_objects) {
        if (!is_active(o)) continue;
        ++active;
        if (!(o.flags & OBJ_FIXED_LOOP)) choose_loop(o);
        cycle_cel(o);
    }
    if (active == 0) return;
    if (console_height() > 0) {
        erase_all_sprites();
        move_objects();
        draw_all_sprites();
        show_all_sprites();
    } else {
        erase_updating();
        move_objects();
        draw_updating();
        show_updating();
    }
    // Water and land restrictions hold ego for one cycle only.
    state.anim_objects[EGO].flags &= uint16_t(~(OBJ_WATER_ONLY | OBJ_LAND_ONLY));
}

void advance_cel(anim_object& o) {
    // The flag uses up one advance, so the current cel stays for another full cycle_time.
    if (o.flags & OBJ_SKIP_CEL) {
        o.flags &= uint16_t(~OBJ_SKIP_CEL);
        return;
    }
    if (o.num_cels == 0) return;
    const int last = o.num_cels - 1;
    int n = o.cel_number;
    switch (o.cycle) {
    case CYCLE_NORMAL:
        n = n >= last ? 0 : n + 1;
        break;
    case CYCLE_END_OF_LOOP:
        if (n >= last) return;
        // The loop is finished in the same advance that brings up the last cel: with four cels,
        // going from 2 to 3.
        if (++n == last) finish_loop(o);
        break;
    case CYCLE_REVERSE_LOOP:
        // Going backwards, cel 0 is shown for its full time first; the loop is finished by the
        // advance after it.
        if (n != 0) --n;
        else finish_loop(o);
        break;
    case CYCLE_REVERSE:
        n = n <= 0 ? last : n - 1;
        break;
    default:
        return;
    }
    set_cel(o, n);
}

// The edge variables are cleared first, so they tell only of this pass. Objects move in table
// order, and later ones are tested against the new places of earlier ones.
void move_objects() {
    set_var(VAR_EGO_EDGE, 0);
    set_var(VAR_EDGE_OBJECT, 0);
    set_var(VAR_OBJECT_EDGE, 0);
    for (anim_object& o : state.anim_objects)
        if (is_active(o)) move_object(o);
}

// Tests the limits that clamp_to_borders enforces, without moving the object; fix_position needs
// this because its search can leave the play area.
bool position_ok(const anim_object& o) {
    return o.x >= 0 && o.x + o.width <= MAX_X && o.y - o.height + 1 >= 0 && o.y <= MAX_Y &&
           ((o.flags & OBJ_IGNORE_HORIZON) || o.y > state.horizon);
}

bool hits_object(const anim_object& o) {
    if (o.flags & OBJ_IGNORE_OBJECTS) return false;
    for (const anim_object& other : state.anim_objects) {
        if ((other.flags & (OBJ_ANIMATED | OBJ_DRAWN)) != (OBJ_ANIMATED | OBJ_DRAWN)) continue;
        if ((other.flags & OBJ_IGNORE_OBJECTS) || other.number == o.number) continue;
        // Objects side by side count as touching: one at x 10 with width 5 covers columns 10 to
        // 14, yet touches another at x 15.
        const bool columns_touch = o.x + o.width >= other.x && o.x <= other.x + other.width;
        const bool crossed = o.y > other.y && o.prev_y < other.prev_y;
        if (columns_touch && (o.y == other.y || crossed)) return true;
    }
    return false;
}

int ground_at(int column, int row) {
    // Outside the play area there is no ground to stand on.
    if (column < 0 || column >= MAX_X || row < 0 || row > MAX_Y) return GROUND_NONE;
    return state.pic_buffer[size_t(row) * GAME_WIDTH + size_t(column)] >> 4;
}

namespace {

// What the baseline stands on, read from the left up to the first column
// that stops the object.
struct ground_scan {
    bool stopped = false;  // a column without ground, or a block the object heeds
    bool water = true;     // every column read is water
    bool signal = false;   // a column read is a signal line
};

ground_scan scan_ground(const anim_object& o) {
    ground_scan scan;
    for (int column = o.x; column < o.x + o.width; ++column) {
        const int ground = ground_at(column, o.y);
        if (ground == GROUND_WATER) continue;
        if (ground == GROUND_NONE) {
            scan.stopped = true;
            break;
        }
        scan.water = false;
        if (ground == GROUND_BLOCK && !(o.flags & OBJ_IGNORE_BLOCKS)) {
            scan.stopped = true;
            break;
        }
        // A signal line does not stop the object, so the scan goes on: a later column may still
        // hold a barrier.
        if (ground == GROUND_SIGNAL) scan.signal = true;
    }
    return scan;
}

// Whether the object may stand on what the scan found: not where it was
// stopped, and not on land (or water) when it keeps to water (or land).
bool ground_allows(const anim_object& o, const ground_scan& scan) {
    if (scan.stopped) return false;
    // An object half in water passes as land-only but fails as water-only, since scan.water needs
    // water under the whole baseline.
    return !(o.flags & (scan.water ? OBJ_LAND_ONLY : OBJ_WATER_ONLY));
}

}  // namespace

bool check_ground(anim_object& o) {
    // The priority follows the baseline row and must be set before the next line, which decides by
    // it whether the ground is read. A row outside the play area leaves it unchanged.
    if (!(o.flags & OBJ_FIXED_PRIORITY) && o.y >= 0 && o.y <= MAX_Y) o.priority = state.priority_table[size_t(o.y)];
    const bool walks_anywhere = o.priority == FREE_PRIORITY;
    const ground_scan scan = walks_anywhere ? ground_scan{false, false, false} : scan_ground(o);
    if (o.number == EGO) {
        set_flag(FLAG_EGO_ON_SIGNAL, scan.signal);
        set_flag(FLAG_EGO_ON_WATER, scan.water);
    }
    return walks_anywhere || ground_allows(o, scan);
}

// Tries places in a widening spiral: 1 left, 1 down, 2 right, 2 up, 3 left and so on. An object
// already in an acceptable place is not moved.
void fix_position(int number) {
    if (number < 0 || number >= MAX_OBJECTS) return;
    anim_object& o = state.anim_objects[size_t(number)];
    const int start_x = o.x, start_y = o.y;
    // Legs: left, down, right, up; the length grows after down and after up.
    int leg = 0, length = 1, left_on_leg = 1;
    bool out_left = false, out_right = false, out_top = false, out_bottom = false;
    while (!acceptable(o)) {
        // These are kept from place to place; the search gives up once it has gone past all four
        // borders.
        out_left |= o.x < 0;
        out_right |= o.x + o.width > MAX_X;
        out_top |= o.y - o.height + 1 < 0;
        out_bottom |= o.y > MAX_Y;
        if (out_left && out_right && out_top && out_bottom) {
            console_print("object %d: no free place found around (%d, %d); it stays there\n", number, start_x,
                          start_y);
            o.x = int16_t(start_x);
            o.y = int16_t(start_y);
            return;
        }
        o.x = int16_t(o.x + (leg == 0 ? -1 : leg == 2 ? 1 : 0));
        o.y = int16_t(o.y + (leg == 1 ? 1 : leg == 3 ? -1 : 0));
        if (--left_on_leg == 0) {
            if (leg == 1 || leg == 3) ++length;
            leg = (leg + 1) % 4;
            left_on_leg = length;
        }
    }
}

}  // namespace korvel
