// Who has the input: the input line, a string entry, the menu or nobody
// (state.input_mode). A get.string entry or the menu takes it for a while
// and gives it back to whoever had it before; allow.menu may keep the menu
// from taking it.
#pragma once

namespace korvel {

// Gives the input to mode, remembering who had it.
void set_input_mode(int mode);
// Gives it back to the mode remembered by the last set_input_mode.
void restore_input_mode();

// allow.menu: with on 0 the menu bar stays shut, whatever asks to open it,
// until allowed again; every game load allows it (reset_menus).
void allow_menu(int on);
// A pointer at or above this frame row is on the menu bar.
constexpr int MENU_BAR_LAST_ROW = 8;
// The menu bar may open: FLAG_MENU_ALLOWED is set and allow.menu has not shut it.
bool menu_enabled();

}  // namespace korvel
