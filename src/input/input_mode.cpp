#include "input/input_mode.h"

#include "core/game_state.h"
#include "core/reserved.h"

namespace korvel {

namespace {
int saved_input_mode = -1;
bool menu_allowed = true;  // allow.menu
}

void set_input_mode(int mode) {
    saved_input_mode = state.input_mode;
    state.input_mode = mode;
}

void restore_input_mode() { state.input_mode = saved_input_mode; }

void allow_menu(int on) { menu_allowed = on != 0; }

bool menu_enabled() { return menu_allowed && get_flag(FLAG_MENU_ALLOWED); }

void reset_input_mode_state() {
    saved_input_mode = -1;
    menu_allowed = true;
}

}  // namespace korvel
