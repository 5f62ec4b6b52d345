/*
 * Switches the input mode with one remembered mode behind it, and gates the menu by two
 * conditions.
 */
#include "input/input_mode.h"

#include "core/context.h"
#include "core/game_state.h"
#include "core/reserved.h"

namespace korvel {

void set_input_mode(int mode) {
    // Saved before the overwrite; two sets in a row lose the first mode.
    ctx().input.holder.saved_input_mode = state.input_mode;
    state.input_mode = mode;
}

void restore_input_mode() { state.input_mode = ctx().input.holder.saved_input_mode; }

void allow_menu(int on) { ctx().menus.allowed = on != 0; }

bool menu_enabled() { return ctx().menus.allowed && get_flag(FLAG_MENU_ALLOWED); }

}  // namespace korvel
