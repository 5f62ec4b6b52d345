// The bytecode executor and the debugger's hooks into it.
#pragma once

#include <cstdint>
#include <string>

#include "core/logic_record.h"
#include "logic/logic.h"

namespace korvel {

// The debugger's switches, which the console sets.
debug_state& debugger();

// The debugger's prompt, shown while the executor waits for steps. The
// console sits above the logics and fills it in when it attaches.
struct debugger_prompt {
    void (*show)() = nullptr;
    void (*end_wait)() = nullptr;
    // A break or a watch stopped the game: the console shows itself.
    void (*stopped)() = nullptr;
};
void set_debugger_prompt(const debugger_prompt& prompt);
// Stops the game before the next instruction, as the console's debug does,
// and shows the console.
void stop_in_debugger();

// The record of the logic running now, state.current_logic.
agi_logic& running_logic();

// A comparison test of the running logic read variable v (and w, for a
// comparison of two variables). Tests of the seconds are counted, once
// for either operand, so a script that waits for the clock in a loop lets
// it advance (see executor.cpp).
void note_variable_test(int v, int w = -1);
// The tests of the seconds counted since the logic started or the clock
// last advanced.
int clock_tests();

// Runs logic n from its scan start: 1 when it ended with a return byte, 0
// otherwise (end of code, new room, quit or restart, bad code, not loadable,
// run without end).
int run_logic(int n);
// Message m of the running logic, or null when it has none.
const char* current_message(int m);
// The same, with a console line naming the command when there is none.
const char* current_message_for(const char* command, int m);
// Runs the handler of an action code (taken modulo 256) with an argument
// block of MAX_ARGS bytes.
void call_action(int code, const uint8_t* args);
// Runs logic n as a subroutine of the current one and puts the caller's
// position back afterwards (call, call.v).
void call_logic(int n);
// A nested call deeper than this stops the innermost call.
constexpr int MAX_CALL_DEPTH = 255;

// A logic that runs this many statements (actions, IFs, jumps and returns,
// counted over its runs, calls and room changes) without a tick passing
// never waits for anything: it is stopped, and with it its callers.
constexpr int32_t RUNAWAY_STATEMENTS = 1'000'000;
// A new.room or new.room.v counts as this many: it resets every object and
// runs logic 0 again, so rooms that send each other back are stopped after
// about a hundred changes rather than many seconds of them.
constexpr int32_t ROOM_CHANGE_STATEMENTS = 10'000;
// A statement that may work over the whole screen counts as many: draw.pic
// and overlay.pic decode a picture into both planes (a third of a
// millisecond for a plain one, far longer for a crafted one), and draw and
// the reposition commands search the screen for a free place (a
// millisecond when there is none). A logic that repeats one without end is
// stopped after about a hundred rather than minutes of them.
constexpr int32_t SCREEN_WORK_STATEMENTS = 10'000;
// "logic N at offset X runs without end" for the logic stopped so since the
// last tick, or "" when none was.
const std::string& runaway_report();

// The console line for bytecode the executor can't go on with.
void report_bad_code(int n, int32_t offset, const char* what);

}  // namespace korvel
