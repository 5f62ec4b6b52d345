// Handlers of the game-control, mouse and placeholder actions.
// Private to the logic subsystem: the handler table refers to them.
#pragma once

#include <cstdint>

namespace korvel {

void act_save_game(const uint8_t* args);
void act_restore_game(const uint8_t* args);
void act_init_disk(const uint8_t* args);
void act_restart_game(const uint8_t* args);
void act_obj_status_v(const uint8_t* args);
void act_quit(const uint8_t* args);
void act_show_mem(const uint8_t* args);
void act_pause(const uint8_t* args);
void act_init_joy(const uint8_t* args);
void act_version(const uint8_t* args);
void act_set_simple(const uint8_t* args);
void act_push_script(const uint8_t* args);
void act_pop_script(const uint8_t* args);
void act_hold_key(const uint8_t* args);
void act_hide_mouse(const uint8_t* args);
void act_show_mouse(const uint8_t* args);
void act_fence_mouse(const uint8_t* args);
void act_mouse_posn(const uint8_t* args);
void act_release_key(const uint8_t* args);

}  // namespace korvel
