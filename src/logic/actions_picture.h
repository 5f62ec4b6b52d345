// Handlers of the picture actions. Private to the logic subsystem: the
// handler table refers to them.
#pragma once

#include <cstdint>

namespace korvel {

void act_load_pic(const uint8_t* args);
void act_draw_pic(const uint8_t* args);
void act_show_pic(const uint8_t* args);
void act_discard_pic(const uint8_t* args);
void act_overlay_pic(const uint8_t* args);
void act_show_pri_screen(const uint8_t* args);

}  // namespace korvel
