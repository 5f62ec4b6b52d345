#include "logic/actions_picture.h"

#include "core/game_state.h"
#include "core/reserved.h"
#include "core/status.h"
#include "graphics/picture.h"
#include "graphics/screen.h"
#include "graphics/text.h"
#include "input/keyboard.h"
#include "objects/sprites.h"
#include "resources/resource_access.h"
#include "resources/resource_loader.h"
#include "savegame/replay_list.h"
#include "ui/message_window.h"

namespace korvel {

namespace {

// Redraws the game area from the buffers without the sprites on them.
void show_game_area_bare() {
    erase_all_sprites();
    show_game_area();
    draw_all_sprites();
}

// A picture drawn is recorded for saved games to draw again.
void draw_and_record(int n, int clear) {
    if (draw_picture(n, clear) == STATUS_OK) record_picture(n, clear);
}

}  // namespace

// The sprites stand on the buffers: they come off before a picture changes
// them and go back on afterwards.

void act_load_pic(const uint8_t* a) {
    erase_all_sprites();
    load_resource(RES_PICTURE, get_var(a[0]));
    draw_all_sprites();
}

void act_draw_pic(const uint8_t* a) {
    erase_all_sprites();
    draw_and_record(get_var(a[0]), 1);
    draw_all_sprites();
    state.picture_shown = 0;
}

void act_overlay_pic(const uint8_t* a) {
    erase_all_sprites();
    draw_and_record(get_var(a[0]), 0);
    draw_all_sprites();
    state.picture_shown = 0;
    show_all_sprites();
}

// Showing a picture closes the message window a game left open.
void act_show_pic(const uint8_t*) {
    set_flag(FLAG_LEAVE_WINDOW, 0);
    close_message();
    show_game_area();
    state.picture_shown = 1;
}

// Pictures stay loaded until the game is unloaded.
void act_discard_pic(const uint8_t*) {}

void act_show_pri_screen(const uint8_t*) {
    set_show_priority(1);
    show_game_area_bare();
    flush_screen();
    wait_confirm();
    set_show_priority(0);
    show_game_area_bare();
}

}  // namespace korvel
