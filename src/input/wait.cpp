#include "input/wait.h"

#include "console/console.h"
#include "graphics/gfx_driver.h"
#include "input/keyboard.h"

namespace korvel {

bool wait_tick_step(const wait_steps& steps) {
    gfx().wait_tick();
    if (steps.after_tick) steps.after_tick();
    int key = poll_key();
    if (steps.first_look) key = steps.first_look(key);
    const bool console_took = console_key(key);
    const bool done = steps.take_key && steps.take_key(key, console_took);
    console_tick();
    if (steps.end_of_tick) steps.end_of_tick();
    return done;
}

void wait_until_taken(const wait_steps& steps) {
    while (!wait_tick_step(steps)) {
    }
}

void drop_queued_keys() {
    while (gfx().key_ready()) gfx().read_key();
}

}  // namespace korvel
