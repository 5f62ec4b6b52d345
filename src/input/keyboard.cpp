#include "input/keyboard.h"

#include "graphics/gfx_driver.h"

namespace korvel {

int poll_key() {
    if (!gfx().key_ready()) return 0;
    return gfx().read_key();
}

// Controllers, steering and the input line come with the input work.
int handle_key_event(int) { return 0; }
void edit_input_line(int) {}
void edit_entry(int) {}

}  // namespace korvel
