// The interpreter cycle: the poll once per tick, the cycle, the game clock
// and the new-room operation.
#pragma once

#include <cstdint>

namespace korvel {

extern uint32_t tick_count;

int run_game();
int poll_step();
void run_cycle();
void advance_clock();
void new_room(int n);
void set_input_mode(int mode);
void restore_input_mode();
void draw_input_line();

void reset_cycle_state();

}  // namespace korvel
