// Keys, the controllers they fire, ego steered by them, and the waits for a key.
#pragma once

namespace korvel {

// The next queued key, or 0.
int poll_key();
// Controllers and ego steering; returns 1 when the key was used.
int handle_key_event(int key);
// What a click that sets ego's walk target calls next: the click walk
// planning its way there (objects/click_walk.h), or nothing.
void set_mouse_walk_hook(void (*started)());
// Clears the fired mark of every controller (each cycle, and a restore).
void reset_controllers();
// Waits, with the window and the console alive, for Enter, Esc or a left
// click (wait_confirm) or for any key (wait_any_key); keys already queued
// are thrown away first.
int wait_confirm();
int wait_any_key();

}  // namespace korvel
