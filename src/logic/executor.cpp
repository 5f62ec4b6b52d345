#include "logic/executor.h"

namespace korvel {
// Placeholder until the executor lands.
debug_state debugger;
agi_logic* cur_logic = nullptr;
int clock_tests = 0;
int run_logic(int) { return 0; }
void call_action(int, const uint8_t*) {}
void reset_executor_state() {}
}  // namespace korvel
