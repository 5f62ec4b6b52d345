// Where a click lands: the buttons of the dialogs, drawn by draw_button
// (graphics/screen.h), are hit when the pointer is inside their bevel.
#pragma once

#include <string>

namespace korvel {

// 1 when the pointer is on the button of that label drawn at (x, y).
int button_hit(int x, int y, const std::string& label);

}  // namespace korvel
