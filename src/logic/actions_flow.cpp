/*
 * Carries out the logic commands for variables, flags, rooms and logics, with some bookkeeping.
 * The handlers get a pointer to their argument bytes and work on shared game state or the running
 * logic, keeping nothing of their own. An argument byte is either a plain number or the number of
 * a variable to read; the handlers ending in _v read a variable for the operand that their plain
 * twin takes directly.
 */
#include "logic/actions_flow.h"

#include <cstring>

#include "core/game_state.h"
#include "core/log.h"
#include "logic/executor.h"
#include "logic/new_room.h"
#include "resources/resource_access.h"
#include "resources/resource_loader.h"

namespace korvel {

namespace {

// The game id holds at most this many characters.
constexpr size_t GAME_ID_LENGTH = 8;

}  // namespace

// Variables and arithmetic; every result is a byte.

void act_increment(const uint8_t* a) {
    // Stops at 255 instead of wrapping to 0; addn and addv have no such check.
    if (get_var(a[0]) < 255) set_var(a[0], get_var(a[0]) + 1);
}

void act_decrement(const uint8_t* a) {
    if (get_var(a[0]) > 0) set_var(a[0], get_var(a[0]) - 1);
}

void act_assignn(const uint8_t* a) { set_var(a[0], a[1]); }
void act_assignv(const uint8_t* a) { set_var(a[0], get_var(a[1])); }
void act_addn(const uint8_t* a) { set_var(a[0], get_var(a[0]) + a[1]); }
void act_addv(const uint8_t* a) { set_var(a[0], get_var(a[0]) + get_var(a[1])); }
void act_subn(const uint8_t* a) { set_var(a[0], get_var(a[0]) - a[1]); }
void act_subv(const uint8_t* a) { set_var(a[0], get_var(a[0]) - get_var(a[1])); }
void act_mul_n(const uint8_t* a) { set_var(a[0], get_var(a[0]) * a[1]); }
void act_mul_v(const uint8_t* a) { set_var(a[0], get_var(a[0]) * get_var(a[1])); }

// Division by zero leaves the variable as it was.
void act_div_n(const uint8_t* a) {
    if (a[1] != 0) set_var(a[0], get_var(a[0]) / a[1]);
}

void act_div_v(const uint8_t* a) {
    if (get_var(a[1]) != 0) set_var(a[0], get_var(a[0]) / get_var(a[1]));
}

void act_random(const uint8_t* a) {
    // Both bounds belong to the range: 5 and 10 give a span of 6.
    const int span = int(a[1]) - int(a[0]) + 1;
    set_var(a[2], int(a[0] + random_below(uint32_t(span))));
}

// The target is itself looked up: if variable a[0] holds 30 and a[1] is 7, variable 30 becomes 7
// and variable a[0] keeps its 30.
void act_lindirectn(const uint8_t* a) { set_var(get_var(a[0]), a[1]); }
void act_lindirectv(const uint8_t* a) { set_var(get_var(a[0]), get_var(a[1])); }
// Reads twice: if variable a[1] holds 30, the value of variable 30 is what gets stored.
void act_rindirect(const uint8_t* a) { set_var(a[0], get_var(get_var(a[1]))); }

// Flags.

void act_set(const uint8_t* a) { set_flag(a[0], 1); }
void act_reset(const uint8_t* a) { set_flag(a[0], 0); }
void act_toggle(const uint8_t* a) { toggle_flag(a[0]); }
void act_set_v(const uint8_t* a) { set_flag(get_var(a[0]), 1); }
void act_reset_v(const uint8_t* a) { set_flag(get_var(a[0]), 0); }
void act_toggle_v(const uint8_t* a) { toggle_flag(get_var(a[0])); }

// Rooms and logics.

void act_new_room(const uint8_t* a) { new_room(a[0]); }
void act_new_room_v(const uint8_t* a) { new_room(get_var(a[0])); }
void act_load_logics(const uint8_t* a) { load_resource(RES_LOGIC, a[0]); }
void act_load_logics_v(const uint8_t* a) { load_resource(RES_LOGIC, get_var(a[0])); }
void act_call(const uint8_t* a) { call_logic(a[0]); }
void act_call_v(const uint8_t* a) { call_logic(get_var(a[0])); }

// ip is already behind this command, which has no arguments.
void act_set_scan_start(const uint8_t*) {
    running_logic().scan_start = running_logic().ip;
}

void act_reset_scan_start(const uint8_t*) {
    running_logic().scan_start = 2;
}

// Bookkeeping.

void act_set_game_id(const uint8_t* a) {
    const char* text = current_message(a[0]);
    // strncpy adds no terminator when the message has 8 characters or more, so the zero fill
    // supplies it; game_id has to be larger than GAME_ID_LENGTH for that. With no message the id
    // stays empty.
    std::memset(state.game_id, 0, sizeof state.game_id);
    if (text != nullptr) std::strncpy(state.game_id, text, GAME_ID_LENGTH);
    console_print("Game ID: \"%s\"\n", state.game_id);
}

void act_script_size(const uint8_t* a) { console_print("script.size(%d)\n", a[0]); }

// The original interpreters used these for their own logging and tracing;
// here the console's debugger does that.
void act_log(const uint8_t*) {}
void act_trace_on(const uint8_t*) {}
void act_trace_info(const uint8_t*) {}

}  // namespace korvel
