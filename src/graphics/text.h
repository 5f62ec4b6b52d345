// Text windows and the status line.
#pragma once

#include <string>

namespace korvel {

extern int show_position;

// Shows a program message and returns the key that closed it.
int message_box(const std::string& text);
// Removes the open message window, if any.
void close_message();
void draw_status_line();

}  // namespace korvel
