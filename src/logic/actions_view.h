// Handlers of the actions that paint views into the picture.
// Private to the logic subsystem: the handler table refers to them.
#pragma once

#include <cstdint>

namespace korvel {

void act_add_to_pic(const uint8_t* args);
void act_add_to_pic_v(const uint8_t* args);

}  // namespace korvel
