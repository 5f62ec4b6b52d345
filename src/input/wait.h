// Waiting while the game stands still. Every wait is made of the same tick:
// the platform driver's next tick passes, one key is taken (0 when none
// came) and offered to the debug console first, and the console animates;
// so the window and the console stay alive however long a wait lasts. The
// poll step (ui/poll_step.h) is that tick with the game's clock and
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

// The debug console's part in every wait. The console sits above the waits
// and fills these in when it attaches; left empty, no console sees a key.
struct wait_console {
    bool (*take_key)(int key) = nullptr;  // true when the console took the key
    void (*tick)() = nullptr;             // slides and blinks it, once a tick
    // The folder chooser comes up (on) or goes (console_for_chooser).
    void (*chooser_shown)(bool on) = nullptr;
};
void set_wait_console(const wait_console& console);
// Tells the console that the folder chooser comes up or goes.
void tell_console_chooser_shown(bool on);

// The settings screen, which the driver attaches: its key (KEY_SETTINGS)
// opens it from any wait, before the console, the waiter or the game see
// the key. open returns false when the screen is open already; the key
// then goes on to the screen's own wait, which it closes.
void set_settings_opener(bool (*open)());

// One tick of a wait; true when take_key ended the wait.
bool wait_tick_step(const wait_steps& steps);

// Ticks until take_key ends the wait.
void wait_until_taken(const wait_steps& steps);

// Throws away the keys already queued, so a wait answers only a key
// pressed while it waits.
void drop_queued_keys();

}  // namespace korvel
