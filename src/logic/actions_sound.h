// Handlers of the sound actions. Private to the logic subsystem: the
// handler table refers to them.
#pragma once

#include <cstdint>

namespace korvel {

void act_load_sound(const uint8_t* args);
void act_sound(const uint8_t* args);
void act_stop_sound(const uint8_t* args);
void act_discard_sound(const uint8_t* args);

}  // namespace korvel
