// Handlers of the menu commands and of the inventory screen's status.
// Private to the logic subsystem: the handler table refers to them.
#pragma once

#include <cstdint>

namespace korvel {

void act_set_menu(const uint8_t* args);
void act_set_menu_item(const uint8_t* args);
void act_submit_menu(const uint8_t* args);
void act_enable_item(const uint8_t* args);
void act_disable_item(const uint8_t* args);
void act_menu_input(const uint8_t* args);
void act_allow_menu(const uint8_t* args);
void act_status(const uint8_t* args);

}  // namespace korvel
