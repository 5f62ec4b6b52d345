// Keys, controllers and the input line.
#pragma once

namespace korvel {

// The next queued key, or 0.
int poll_key();
// Controllers and ego steering; returns 1 when the key was used.
int handle_key_event(int key);
void edit_input_line(int key);
void edit_entry(int key);
// Drops the queued keys, then waits tick by tick for Enter, Esc or a left
// click that the console does not take, and returns it.
int wait_confirm();

}  // namespace korvel
