#include "graphics/text.h"

#include "console/console.h"
#include "input/keys.h"

namespace korvel {

int show_position = 0;

// Message windows are not drawn yet: the text goes to the console log so it
// is not lost, and the box counts as confirmed.
int message_box(const std::string& text) {
    console_print("%s\n", text.c_str());
    return KEY_ENTER;
}

// No window is ever open while message windows are not drawn.
void close_message() {}

void draw_status_line() {}

}  // namespace korvel
