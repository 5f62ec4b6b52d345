// Handlers of the entry, controller-key and object-view actions.
// Private to the logic subsystem: the handler table refers to them.
#pragma once

#include <cstdint>

namespace korvel {

void act_get_string(const uint8_t* args);
void act_get_num(const uint8_t* args);
void act_set_key(const uint8_t* args);
void act_show_obj(const uint8_t* args);
void act_show_obj_v(const uint8_t* args);

}  // namespace korvel
