// Handlers of the variable, flag, room, logic-call and bookkeeping actions.
// Private to the logic subsystem: the handler table refers to them.
#pragma once

#include <cstdint>

namespace korvel {

// The handlers share one signature so that a single table of action_handler pointers can hold them
// all. Each gets a pointer to its operand bytes and no count, so the caller must supply as many
// bytes as the handler reads. Results come back through game state alone.
void act_increment(const uint8_t* args);
void act_decrement(const uint8_t* args);
void act_assignn(const uint8_t* args);
void act_assignv(const uint8_t* args);
void act_addn(const uint8_t* args);
void act_addv(const uint8_t* args);
void act_subn(const uint8_t* args);
void act_subv(const uint8_t* args);
void act_lindirectv(const uint8_t* args);
void act_rindirect(const uint8_t* args);
// The operands are a variable holding the target's number, then the literal value to store.
void act_lindirectn(const uint8_t* args);
void act_set(const uint8_t* args);
void act_reset(const uint8_t* args);
void act_toggle(const uint8_t* args);
void act_set_v(const uint8_t* args);
void act_reset_v(const uint8_t* args);
void act_toggle_v(const uint8_t* args);
void act_new_room(const uint8_t* args);
void act_new_room_v(const uint8_t* args);
void act_load_logics(const uint8_t* args);
void act_load_logics_v(const uint8_t* args);
void act_call(const uint8_t* args);
void act_call_v(const uint8_t* args);
// The operands are the lower bound, the upper bound and then the variable that receives the
// result.
void act_random(const uint8_t* args);
void act_script_size(const uint8_t* args);
void act_set_game_id(const uint8_t* args);
void act_log(const uint8_t* args);
void act_set_scan_start(const uint8_t* args);
void act_reset_scan_start(const uint8_t* args);
void act_trace_on(const uint8_t* args);
void act_trace_info(const uint8_t* args);
void act_mul_n(const uint8_t* args);
void act_mul_v(const uint8_t* args);
void act_div_n(const uint8_t* args);
void act_div_v(const uint8_t* args);

}  // namespace korvel
