/*
 * Runs one tick of a wait as a fixed sequence of steps, and repeats it until the waiter ends the
 * wait. The console and the settings screen are reached through function pointers kept here, each
 * tested before it is called.
 */
#include "input/wait.h"

#include "core/platform_driver.h"
#include "input/keyboard.h"
#include "input/keys.h"

namespace korvel {

namespace {

// Per process, as the console is.
wait_console console;
bool (*settings_opener)() = nullptr;

}  // namespace

void set_wait_console(const wait_console& given) { console = given; }

void tell_console_chooser_shown(bool on) {
    if (console.chooser_shown) console.chooser_shown(on);
}

void set_settings_opener(bool (*open)()) { settings_opener = open; }

bool wait_tick_step(const wait_steps& steps) {
    platform().wait_tick();
    if (steps.after_tick) steps.after_tick();
    int key = poll_key();
    if (key == KEY_SETTINGS && settings_opener && settings_opener()) key = 0;
    if (steps.first_look) key = steps.first_look(key);
    const bool console_took = console.take_key && console.take_key(key);
    // Even the tick that ends the wait goes on to the console and end_of_tick; the result is
    // returned after them.
    const bool done = steps.take_key && steps.take_key(key, console_took);
    if (console.tick) console.tick();
    if (steps.end_of_tick) steps.end_of_tick();
    return done;
}

void wait_until_taken(const wait_steps& steps) {
    while (!wait_tick_step(steps)) {
    }
}

void drop_queued_keys() {
    while (platform().key_ready()) platform().read_key();
}

}  // namespace korvel
