// Handlers of the actions on animated objects, views, motion and items.
// Private to the logic subsystem: the handler table refers to them.
#pragma once

#include <cstdint>

namespace korvel {

// These entry points let scripts control animated objects, views and items. For object commands
// the first operand is the object number, taken literally even in the variants that read other
// operands from variables. There is no return value, so a rejected object number shows up only as
// a console message.
void act_load_view(const uint8_t* args);
void act_load_view_v(const uint8_t* args);
void act_discard_view(const uint8_t* args);
void act_animate_obj(const uint8_t* args);
void act_unanimate_all(const uint8_t* args);
// The object needs a view with a nonzero size first; drawing one that is already drawn does
// nothing.
void act_draw(const uint8_t* args);
void act_erase(const uint8_t* args);
void act_position(const uint8_t* args);
void act_position_v(const uint8_t* args);
// The operands are the object, then the variables for x and y.
void act_get_posn(const uint8_t* args);
// The offsets come from variables and are signed; act_reposition_to takes an absolute position
// instead.
void act_reposition(const uint8_t* args);
void act_set_view(const uint8_t* args);
void act_set_view_v(const uint8_t* args);
void act_set_loop(const uint8_t* args);
void act_set_loop_v(const uint8_t* args);
void act_fix_loop(const uint8_t* args);
void act_release_loop(const uint8_t* args);
void act_set_cel(const uint8_t* args);
void act_set_cel_v(const uint8_t* args);
void act_last_cel(const uint8_t* args);
void act_current_cel(const uint8_t* args);
void act_current_loop(const uint8_t* args);
void act_current_view(const uint8_t* args);
void act_number_of_loops(const uint8_t* args);
void act_set_priority(const uint8_t* args);
void act_set_priority_v(const uint8_t* args);
void act_release_priority(const uint8_t* args);
void act_get_priority(const uint8_t* args);
void act_stop_update(const uint8_t* args);
void act_start_update(const uint8_t* args);
void act_force_update(const uint8_t* args);
void act_ignore_horizon(const uint8_t* args);
void act_observe_horizon(const uint8_t* args);
void act_set_horizon(const uint8_t* args);
void act_object_on_water(const uint8_t* args);
void act_object_on_land(const uint8_t* args);
void act_object_on_anything(const uint8_t* args);
void act_ignore_objs(const uint8_t* args);
void act_observe_objs(const uint8_t* args);
// The operands are two objects and the variable for the result, which is 255 unless both are
// drawn.
void act_distance(const uint8_t* args);
void act_stop_cycling(const uint8_t* args);
void act_start_cycling(const uint8_t* args);
void act_normal_cycle(const uint8_t* args);
void act_end_of_loop(const uint8_t* args);
void act_reverse_cycle(const uint8_t* args);
void act_reverse_loop(const uint8_t* args);
// The interval is read from a variable, as it is for the step size, step time and direction
// commands.
void act_cycle_time(const uint8_t* args);
void act_stop_motion(const uint8_t* args);
void act_start_motion(const uint8_t* args);
void act_step_size(const uint8_t* args);
void act_step_time(const uint8_t* args);
// The operands are object, x, y, step size and the flag, which is cleared at the start.
void act_move_obj(const uint8_t* args);
void act_move_obj_v(const uint8_t* args);
// The operands are the object, the wanted distance and the flag, which is cleared at the start.
void act_follow_ego(const uint8_t* args);
void act_wander(const uint8_t* args);
void act_normal_motion(const uint8_t* args);
void act_set_dir(const uint8_t* args);
void act_get_dir(const uint8_t* args);
void act_ignore_blocks(const uint8_t* args);
void act_observe_blocks(const uint8_t* args);
// The operands are x and y of one corner, then x and y of the other; a new block replaces the
// previous one.
void act_block(const uint8_t* args);
void act_unblock(const uint8_t* args);
void act_get(const uint8_t* args);
void act_get_v(const uint8_t* args);
void act_drop(const uint8_t* args);
// The item is literal but the room comes from a variable; act_put_v reads both from variables.
void act_put(const uint8_t* args);
void act_put_v(const uint8_t* args);
void act_get_room_v(const uint8_t* args);
void act_program_control(const uint8_t* args);
void act_player_control(const uint8_t* args);
void act_reposition_to(const uint8_t* args);
void act_reposition_to_v(const uint8_t* args);
void act_discard_view_v(const uint8_t* args);
void act_set_upper_left(const uint8_t* args);
// The operand is the first row below the band of priority 4, and the whole table is rebuilt from
// it.
void act_set_pri_base(const uint8_t* args);
void act_adj_ego_move_to_xy(const uint8_t* args);

}  // namespace korvel
