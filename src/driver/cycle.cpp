#include "driver/cycle.h"

namespace korvel {
// Placeholder: the cycle is being written.
uint32_t tick_count = 0;
int run_game() { return 0; }
int poll_step() { return 1; }
void run_cycle() {}
void advance_clock() {}
void new_room(int) {}
void set_input_mode(int) {}
void restore_input_mode() {}
void reset_controllers() {}
void draw_input_line() {}
void reset_cycle_state() {}
}  // namespace korvel
