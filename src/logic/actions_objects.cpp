/*
 * Carries out the script commands that act on animated objects, views, carried items, the block
 * rectangle and the question of who steers ego. A handler receives a pointer to its command's
 * argument bytes, finds the object through object_at and changes its fields or flag bits in the
 * shared game state; motion and cel cycling are only set up here. In the handlers ending in _v
 * that take an object, the object number is still a plain number and the values after it come from
 * variables. Handlers that change what is on the screen must take sprites off and put them back in
 * a fixed order, described at draw and erase.
 */
#include "logic/actions_objects.h"

#include <algorithm>
#include <cstdlib>

#include "core/game_state.h"
#include "core/log.h"
#include "core/reserved.h"
#include "core/screen_size.h"
#include "graphics/view.h"
#include "objects/click_walk.h"
#include "objects/motion.h"
#include "objects/sprites.h"
#include "objects/update.h"
#include "resources/objects_file.h"
#include "resources/resource_access.h"
#include "resources/resource_loader.h"

namespace korvel {

namespace {

// Stored by act_distance when a distance cannot be measured; scripts read it as a special value,
// so no real distance may reach it.
constexpr int FAR_AWAY = 255;
// One below FAR_AWAY, so that two drawn objects far apart are not mistaken for a pair that is not
// on the screen.
constexpr int MAX_DISTANCE = 254;

// The object a command names; numbers past the table are reported under the
// command's name and the command is skipped (every handler below returns on
// null).
anim_object* object_at(const char* command, int n) {
    // Only the upper end is tested: every caller passes a command's argument byte, so n cannot be
    // negative.
    if (n < MAX_OBJECTS) return &state.anim_objects[size_t(n)];
    console_print("%s: object %d does not exist (the table holds %d)\n", command, n, MAX_OBJECTS);
    return nullptr;
}

// Serves the commands that just switch a property on; clear_bits is its counterpart. Bits outside
// the mask keep their state, and a bad object number changes nothing.
void set_bits(const char* command, int n, uint16_t bits) {
    if (anim_object* o = object_at(command, n)) o->flags |= bits;
}

void clear_bits(const char* command, int n, uint16_t bits) {
    if (anim_object* o = object_at(command, n)) o->flags &= uint16_t(~bits);
}

// The last parameter is a pointer to member, so one function serves the commands that copy a byte
// field into variable v. The object is looked up first, so the variable keeps its old value when
// the number is bad.
void store(const char* command, int n, int v, uint8_t anim_object::*field) {
    if (anim_object* o = object_at(command, n)) set_var(v, o->*field);
}

// An object's x and y are its left column and its bottom row, so the top is y - height + 1. With x
// 10, y 100, width 20 and height 30, the rectangle runs from 10,71 to 29,100, both corners
// included.
void show_object_rect(const anim_object& o) { show_play_rect(o.x, o.y - o.height + 1, o.x + o.width - 1, o.y); }

// Sets the previous position along with the current one, so the jump does not look like movement
// to code that compares the two. The place is taken as given: unlike reposition_to, there is no
// call to fix_position.
void place(const char* command, int n, int x, int y) {
    anim_object* o = object_at(command, n);
    if (!o) return;
    o->x = o->prev_x = int16_t(x);
    o->y = o->prev_y = int16_t(y);
}

// Leaves prev_x and prev_y alone and marks the object as repositioned instead. fix_position comes
// last because it works on the coordinates just stored.
void reposition_to(const char* command, int n, int x, int y) {
    anim_object* o = object_at(command, n);
    if (!o) return;
    o->x = int16_t(x);
    o->y = int16_t(y);
    o->flags |= OBJ_REPOSITIONED;
    fix_position(n);
}

// Moves a coordinate by a signed offset, stopping at 0.
int16_t offset_by(int16_t value, int delta) { return int16_t(delta < 0 && value < -delta ? 0 : value + delta); }

// Starts a scripted walk to x, y. A step of 0 keeps the object's own step size, and flag is the
// one that reports the end of the move.
void move_obj(const char* command, int n, int x, int y, int step, int flag) {
    anim_object* o = object_at(command, n);
    if (!o) return;
    o->motion = MOTION_MOVE_TO;
    o->target_x = uint8_t(x);
    o->target_y = uint8_t(y);
    // Saved before the override below, so that the object's own step size is still known once the
    // move is over; the other order would save the temporary one.
    o->saved_step_size = o->step_size;
    o->move_done_flag = uint8_t(flag);
    if (step != 0) o->step_size = uint8_t(step);
    // Cleared before move_to_step runs, since clearing it afterwards would wipe out a result
    // already reported for this move.
    set_flag(flag, 0);
    o->flags |= OBJ_UPDATING;
    // The keyboard must not steer ego while the move does.
    if (n == EGO) state.player_control = 0;
    move_to_step(*o);
}

// Starts a run through the loop that ends by itself and reports through a flag. OBJ_UPDATING is
// set too, so an object whose updating was stopped takes part again.
void start_loop_cycle(const char* command, int n, int flag, uint8_t cycle) {
    anim_object* o = object_at(command, n);
    if (!o) return;
    o->flags |= OBJ_SKIP_CEL | OBJ_CYCLING | OBJ_UPDATING;
    o->cycle = cycle;
    o->loop_done_flag = uint8_t(flag);
}

void set_cycle(const char* command, int n, uint8_t cycle) {
    anim_object* o = object_at(command, n);
    if (!o) return;
    o->cycle = cycle;
    o->flags |= OBJ_CYCLING;
}

void set_object_cel(const char* command, int n, int cel) {
    anim_object* o = object_at(command, n);
    if (!o) return;
    set_cel(*o, cel);
    // start_loop_cycle sets this bit to hold back a cel change; a cel chosen by the script cancels
    // it.
    o->flags &= uint16_t(~OBJ_SKIP_CEL);
}

// The flag marks the priority as chosen by the script. release.priority clears the flag alone, so
// the number stays in the field until something else writes it.
void set_fixed_priority(const char* command, int n, int priority) {
    anim_object* o = object_at(command, n);
    if (!o) return;
    o->flags |= OBJ_FIXED_PRIORITY;
    o->priority = uint8_t(priority);
}

}  // namespace

void act_load_view(const uint8_t* a) { load_resource(RES_VIEW, a[0]); }
void act_load_view_v(const uint8_t* a) { load_resource(RES_VIEW, get_var(a[0])); }
void act_discard_view(const uint8_t* a) { unload_resource(RES_VIEW, a[0]); }
void act_discard_view_v(const uint8_t* a) { unload_resource(RES_VIEW, get_var(a[0])); }

void act_animate_obj(const uint8_t* a) {
    anim_object* o = object_at("animate.obj", a[0]);
    // An object that is already animated is left as it is, so repeating the command does not reset
    // its motion or cycling.
    if (!o || (o->flags & OBJ_ANIMATED)) return;
    // Assigned, not or-ed in: whatever flags the slot had before, such as a fixed loop or ignored
    // blocks, are dropped.
    o->flags = OBJ_ANIMATED | OBJ_UPDATING | OBJ_CYCLING;
    o->motion = MOTION_NORMAL;
    o->cycle = CYCLE_NORMAL;
    o->direction = 0;
}

// Clears two bits in every slot and leaves the other fields as they were. Nothing is erased or
// redrawn here.
void act_unanimate_all(const uint8_t*) {
    for (anim_object& o : state.anim_objects) o.flags &= uint16_t(~(OBJ_ANIMATED | OBJ_DRAWN));
}

// Does nothing for an object already drawn or one whose cel has no size yet. Otherwise it settles
// the position, makes the previous state equal to the current one and then lets the object join
// the updating sprites.
void act_draw(const uint8_t* a) {
    anim_object* o = object_at("draw", a[0]);
    if (!o || (o->flags & OBJ_DRAWN) || o->height <= 0 || o->width <= 0) return;
    o->flags |= OBJ_UPDATING;
    fix_position(a[0]);
    o->prev_x = o->x;
    o->prev_y = o->y;
    o->prev_cel_data = o->cel_data;
    // The updating sprites come off while this object is not yet marked as drawn, because it has
    // nothing on the buffers to take away. It is marked before draw_updating, so that it goes on
    // together with the others.
    erase_updating();
    o->flags |= OBJ_DRAWN;
    draw_updating();
    o->flags &= uint16_t(~OBJ_SKIP_CEL);
    show_object_rect(*o);
}

void act_erase(const uint8_t* a) {
    anim_object* o = object_at("erase", a[0]);
    if (!o || !(o->flags & OBJ_DRAWN)) return;
    // Sprites come off in the reverse of the order in which they go on: updating ones first, then
    // static ones if needed. The object loses its drawn mark between erasing and drawing, so it is
    // taken off with its group but not put back.
    erase_updating();
    if (o->flags & OBJ_UPDATING) {
        o->flags &= uint16_t(~OBJ_DRAWN);
    } else {
        // An object that is not updating belongs to the static group, so that group has to be
        // lifted and redrawn without it.
        erase_static();
        o->flags &= uint16_t(~OBJ_DRAWN);
        draw_static();
    }
    draw_updating();
    show_object_rect(*o);
}

void act_position(const uint8_t* a) { place("position", a[0], a[1], a[2]); }
void act_position_v(const uint8_t* a) { place("position.v", a[0], get_var(a[1]), get_var(a[2])); }

void act_get_posn(const uint8_t* a) {
    anim_object* o = object_at("get.posn", a[0]);
    if (!o) return;
    // Variables hold one byte, so only the low eight bits of each coordinate are passed on.
    set_var(a[1], o->x & 0xFF);
    set_var(a[2], o->y & 0xFF);
}

void act_reposition(const uint8_t* a) {
    anim_object* o = object_at("reposition", a[0]);
    if (!o) return;
    o->flags |= OBJ_REPOSITIONED;
    // The variable's byte is read as signed: 250 means 6 to the left, and 5 means 5 to the right.
    o->x = offset_by(o->x, int8_t(get_var(a[1])));
    o->y = offset_by(o->y, int8_t(get_var(a[2])));
    fix_position(a[0]);
}

void act_reposition_to(const uint8_t* a) { reposition_to("reposition.to", a[0], a[1], a[2]); }
void act_reposition_to_v(const uint8_t* a) { reposition_to("reposition.to.v", a[0], get_var(a[1]), get_var(a[2])); }

void act_set_view(const uint8_t* a) {
    if (anim_object* o = object_at("set.view", a[0])) set_view(*o, a[1]);
}
void act_set_view_v(const uint8_t* a) {
    if (anim_object* o = object_at("set.view.v", a[0])) set_view(*o, get_var(a[1]));
}
void act_set_loop(const uint8_t* a) {
    if (anim_object* o = object_at("set.loop", a[0])) set_loop(*o, a[1]);
}
void act_set_loop_v(const uint8_t* a) {
    if (anim_object* o = object_at("set.loop.v", a[0])) set_loop(*o, get_var(a[1]));
}
void act_set_cel(const uint8_t* a) { set_object_cel("set.cel", a[0], a[1]); }
void act_set_cel_v(const uint8_t* a) { set_object_cel("set.cel.v", a[0], get_var(a[1])); }
void act_fix_loop(const uint8_t* a) { set_bits("fix.loop", a[0], OBJ_FIXED_LOOP); }
void act_release_loop(const uint8_t* a) { clear_bits("release.loop", a[0], OBJ_FIXED_LOOP); }

// A loop that is not there has no cels: 255, as the subtraction gives in a byte.
void act_last_cel(const uint8_t* a) {
    anim_object* o = object_at("last.cel", a[0]);
    if (!o) return;
    set_var(a[1], (o->loop_data ? o->loop_data->cel_count : 0) - 1);
}

void act_current_cel(const uint8_t* a) { store("current.cel", a[0], a[1], &anim_object::cel_number); }
void act_current_loop(const uint8_t* a) { store("current.loop", a[0], a[1], &anim_object::loop_number); }
void act_current_view(const uint8_t* a) { store("current.view", a[0], a[1], &anim_object::view_number); }
void act_number_of_loops(const uint8_t* a) { store("number.of.loops", a[0], a[1], &anim_object::num_loops); }
void act_get_priority(const uint8_t* a) { store("get.priority", a[0], a[1], &anim_object::priority); }
void act_get_dir(const uint8_t* a) { store("get.dir", a[0], a[1], &anim_object::direction); }

void act_set_priority(const uint8_t* a) { set_fixed_priority("set.priority", a[0], a[1]); }
void act_set_priority_v(const uint8_t* a) { set_fixed_priority("set.priority.v", a[0], get_var(a[1])); }
void act_release_priority(const uint8_t* a) { clear_bits("release.priority", a[0], OBJ_FIXED_PRIORITY); }

void act_stop_update(const uint8_t* a) {
    if (anim_object* o = object_at("stop.update", a[0])) stop_update(*o);
}
void act_start_update(const uint8_t* a) {
    if (anim_object* o = object_at("start.update", a[0])) start_update(*o);
}

// Ignores the object number in its arguments and refreshes all sprites: off the buffers, back on,
// then onto the screen.
void act_force_update(const uint8_t*) {
    erase_all_sprites();
    draw_all_sprites();
    show_all_sprites();
}

void act_ignore_horizon(const uint8_t* a) { set_bits("ignore.horizon", a[0], OBJ_IGNORE_HORIZON); }
void act_observe_horizon(const uint8_t* a) { clear_bits("observe.horizon", a[0], OBJ_IGNORE_HORIZON); }
void act_set_horizon(const uint8_t* a) { state.horizon = a[0]; }
void act_object_on_water(const uint8_t* a) { set_bits("object.on.water", a[0], OBJ_WATER_ONLY); }
void act_object_on_land(const uint8_t* a) { set_bits("object.on.land", a[0], OBJ_LAND_ONLY); }
// Undoes object.on.water and object.on.land alike, as both bits are cleared at once.
void act_object_on_anything(const uint8_t* a) {
    clear_bits("object.on.anything", a[0], OBJ_WATER_ONLY | OBJ_LAND_ONLY);
}
void act_ignore_objs(const uint8_t* a) { set_bits("ignore.objs", a[0], OBJ_IGNORE_OBJECTS); }
void act_observe_objs(const uint8_t* a) { clear_bits("observe.objs", a[0], OBJ_IGNORE_OBJECTS); }
void act_ignore_blocks(const uint8_t* a) { set_bits("ignore.blocks", a[0], OBJ_IGNORE_BLOCKS); }
void act_observe_blocks(const uint8_t* a) { clear_bits("observe.blocks", a[0], OBJ_IGNORE_BLOCKS); }

// Adds the horizontal distance between the objects' middles to the vertical distance between their
// base lines. Middles at 20 and 105 with base lines at 50 and 60 give 85 + 10 = 95. A bad object
// number counts as not drawn, so the variable is written in every case.
void act_distance(const uint8_t* a) {
    const anim_object* p = object_at("distance", a[0]);
    const anim_object* q = object_at("distance", a[1]);
    if (!p || !q || !(p->flags & OBJ_DRAWN) || !(q->flags & OBJ_DRAWN)) {
        set_var(a[2], FAR_AWAY);
        return;
    }
    const int d = std::abs((p->x + p->width / 2) - (q->x + q->width / 2)) + std::abs(p->y - q->y);
    set_var(a[2], std::min(d, MAX_DISTANCE));
}

void act_stop_cycling(const uint8_t* a) { clear_bits("stop.cycling", a[0], OBJ_CYCLING); }
void act_start_cycling(const uint8_t* a) { set_bits("start.cycling", a[0], OBJ_CYCLING); }
void act_normal_cycle(const uint8_t* a) { set_cycle("normal.cycle", a[0], CYCLE_NORMAL); }
void act_reverse_cycle(const uint8_t* a) { set_cycle("reverse.cycle", a[0], CYCLE_REVERSE); }
void act_end_of_loop(const uint8_t* a) { start_loop_cycle("end.of.loop", a[0], a[1], CYCLE_END_OF_LOOP); }

void act_reverse_loop(const uint8_t* a) {
    start_loop_cycle("reverse.loop", a[0], a[1], CYCLE_REVERSE_LOOP);
    set_flag(a[1], 0);
}

// The counter gets the same value as the interval, so the new timing starts at once instead of
// after the rest of the old count. act_step_time does the same for steps.
void act_cycle_time(const uint8_t* a) {
    if (anim_object* o = object_at("cycle.time", a[0])) o->cycle_time = o->cycle_count = uint8_t(get_var(a[1]));
}

void act_step_size(const uint8_t* a) {
    if (anim_object* o = object_at("step.size", a[0])) o->step_size = uint8_t(get_var(a[1]));
}

void act_step_time(const uint8_t* a) {
    if (anim_object* o = object_at("step.time", a[0])) o->step_time = o->step_count = uint8_t(get_var(a[1]));
}

void act_set_dir(const uint8_t* a) {
    if (anim_object* o = object_at("set.dir", a[0])) o->direction = uint8_t(get_var(a[1]));
}

// Only object 0 has its direction mirrored in a variable and answers to the player, so the rest is
// skipped for other objects. Player control stays off until start.motion, player.control or the
// like gives it back.
void act_stop_motion(const uint8_t* a) {
    anim_object* o = object_at("stop.motion", a[0]);
    if (!o) return;
    o->direction = 0;
    o->motion = MOTION_NORMAL;
    if (a[0] != 0) return;
    set_var(VAR_EGO_DIRECTION, 0);
    state.player_control = 0;
}

void act_start_motion(const uint8_t* a) {
    anim_object* o = object_at("start.motion", a[0]);
    if (!o) return;
    o->motion = MOTION_NORMAL;
    if (a[0] != 0) return;
    set_var(VAR_EGO_DIRECTION, 0);
    state.player_control = 1;
}

void act_normal_motion(const uint8_t* a) {
    if (anim_object* o = object_at("normal.motion", a[0])) o->motion = MOTION_NORMAL;
}

// For object 0 the keyboard loses control first, or it would compete with the wandering.
void act_wander(const uint8_t* a) {
    anim_object* o = object_at("wander", a[0]);
    if (!o) return;
    if (a[0] == 0) state.player_control = 0;
    o->motion = MOTION_WANDER;
    o->flags |= OBJ_UPDATING;
}

void act_follow_ego(const uint8_t* a) {
    anim_object* o = object_at("follow.ego", a[0]);
    if (!o) return;
    o->motion = MOTION_FOLLOW;
    // The distance is never less than one step: with a step size of 5, a requested 2 becomes 5, as
    // an object moving 5 pixels at a time could step past a closer goal.
    o->follow_distance = std::max(o->step_size, a[1]);
    o->follow_done_flag = a[2];
    o->follow_escape = FOLLOW_FIRST_STEP;
    set_flag(a[2], 0);
    o->flags |= OBJ_UPDATING;
}

void act_move_obj(const uint8_t* a) { move_obj("move.obj", a[0], a[1], a[2], a[3], a[4]); }
void act_move_obj_v(const uint8_t* a) {
    move_obj("move.obj.v", a[0], get_var(a[1]), get_var(a[2]), get_var(a[3]), a[4]);
}

// The corners are stored in the order given, without sorting. Only one block exists at a time, so
// a new one replaces the last, and unblock just switches it off.
void act_block(const uint8_t* a) {
    state.block_on = 1;
    state.block_x1 = a[0];
    state.block_y1 = a[1];
    state.block_x2 = a[2];
    state.block_y2 = a[3];
}

void act_unblock(const uint8_t*) { state.block_on = 0; }

void act_get(const uint8_t* a) { set_item_room(a[0], ITEM_CARRIED); }
void act_get_v(const uint8_t* a) { set_item_room(get_var(a[0]), ITEM_CARRIED); }
void act_drop(const uint8_t* a) { set_item_room(a[0], 0); }
// The item is a plain number but the room comes from a variable; put.v takes both from variables.
// drop needs no room, as it uses 0.
void act_put(const uint8_t* a) { set_item_room(a[0], get_var(a[1])); }
void act_put_v(const uint8_t* a) { set_item_room(get_var(a[0]), get_var(a[1])); }
void act_get_room_v(const uint8_t* a) { set_var(a[1], get_item_room(get_var(a[0]))); }

// Leaves a running move of ego alone, whereas player.control below also ends it, since the player
// could not steer against a scripted motion.
void act_program_control(const uint8_t*) { state.player_control = 0; }

void act_player_control(const uint8_t*) {
    state.player_control = 1;
    state.anim_objects[EGO].motion = MOTION_NORMAL;
}

void act_set_upper_left(const uint8_t*) {}

// Rebuilds the table that gives each row its priority. Rows above base get 4, and the rows from
// base down are shared out in bands from 5, capped at 15. With a height of 168 and base 48, step
// is 120 * 168 / 10 = 2016, so a band is 12 rows: rows 48 to 59 get 5 and rows 60 to 71 get 6.
void act_set_pri_base(const uint8_t* a) {
    const int base = a[0];
    console_print("Priority base set to %d\n", base);
    state.priority_base_set = 1;
    // Base equal to the height makes step 0, but then every row lies above base and the division
    // below is not reached.
    const int step = (GAME_HEIGHT - base) * GAME_HEIGHT / 10;
    for (int y = 0; y < GAME_HEIGHT; ++y)
        state.priority_table[size_t(y)] = uint8_t(y < base ? 4 : std::min(15, (y - base) * GAME_HEIGHT / step + 5));
}

void act_adj_ego_move_to_xy(const uint8_t*) {
    // Marks ego as heading for a mouse target before the walk is planned.
    state.anim_objects[EGO].flags |= OBJ_MOUSE_TARGET;
    plan_click_walk();
}

}  // namespace korvel
