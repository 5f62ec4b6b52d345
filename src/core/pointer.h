// Where the pointer is, in frame pixels, as the platform driver last saw it
// move or press a button; the button itself is read through the driver
// (read_button). The drivers set it; the menu, the inventory screen, the
// buttons, ego's walk to a click and the AGI Mouse variables read it.
#pragma once

#include "core/input_record.h"

namespace korvel {

const pointer_position& pointer();
void set_pointer(int x, int y);

}  // namespace korvel
