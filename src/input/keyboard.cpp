#include "input/keyboard.h"

#include "console/console.h"
#include "graphics/gfx_driver.h"
#include "input/keys.h"

namespace korvel {

int poll_key() {
    if (!gfx().key_ready()) return 0;
    return gfx().read_key();
}

namespace {

template <typename Accept>
int wait_for_key(Accept accept) {
    while (gfx().key_ready()) gfx().read_key();
    for (;;) {
        gfx().wait_tick();
        const int key = poll_key();
        if (!console_key(key) && key != 0 && accept(key)) return key;
        console_tick();
    }
}

}  // namespace

int wait_confirm() {
    return wait_for_key([](int key) { return key == KEY_ENTER || key == KEY_ESCAPE || key == KEY_MOUSE_LEFT; });
}

int wait_any_key() {
    return wait_for_key([](int) { return true; });
}

// Controllers, steering and the input line come with the input work.
int handle_key_event(int) { return 0; }

}  // namespace korvel
