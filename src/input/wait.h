// Waiting while the game stands still. Every wait is made of the same tick:
// the display driver's next tick passes, one key is taken (0 when none
// came) and offered to the debug console first, and the console animates;
// so the window and the console stay alive however long a wait lasts. The
// poll step (input/poll_step.h) is that tick with the game's clock and
// input on; the key waits give the key to whoever waits instead.
#pragma once

#include <functional>

namespace korvel {

// What a wait does in each tick; a step left empty does nothing.
struct wait_steps {
    // Runs as soon as the driver's tick has passed, before the key is taken.
    std::function<void()> after_tick = {};
    // Sees the key before the console does; returns the key the console
    // and the waiter see (0 keeps it from both).
    std::function<int(int key)> first_look = {};
    // Gets the key after the console (console_took tells whether the
    // console took it); true ends the wait.
    std::function<bool(int key, bool console_took)> take_key = {};
    // Closes the tick, after the console has animated.
    std::function<void()> end_of_tick = {};
};

// One tick of a wait; true when take_key ended the wait.
bool wait_tick_step(const wait_steps& steps);

// Ticks until take_key ends the wait.
void wait_until_taken(const wait_steps& steps);

// Throws away the keys already queued, so a wait answers only a key
// pressed while it waits.
void drop_queued_keys();

}  // namespace korvel
