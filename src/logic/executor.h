// The bytecode executor and the debugger's hooks into it.
#pragma once

#include <cstdint>

#include "logic/logic.h"

namespace korvel {

struct debug_state {
    bool debug_mode = false;
    int32_t debug_steps = 0;
    bool trace_logic0 = true;
    bool show_opcodes = false;
};

extern debug_state debugger;
extern agi_logic* cur_logic;
extern int clock_tests;

int run_logic(int n);
void call_action(int code, const uint8_t* args);
// A nested call deeper than this stops the innermost call.
constexpr int MAX_CALL_DEPTH = 255;

void reset_executor_state();

}  // namespace korvel
