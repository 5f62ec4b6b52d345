// The interpreter cycle: the poll once per tick, the cycle and the new-room
// operation.
#pragma once

namespace korvel {

int run_game();
int poll_step();
void run_cycle();
void new_room(int n);
void set_input_mode(int mode);
void restore_input_mode();
void reset_controllers();
void draw_input_line();

void reset_cycle_state();

}  // namespace korvel
