// The menu bar: menus and their items as the game defines them, and the
// interaction while the menu has the input.
//
// Menus are kept numbered 0, 1, 2 ... in creation order; submit.menu drops
// the menus without items and numbers the rest again, so the arrow keys
// reach every menu that is left.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/menu_record.h"

namespace korvel {

// The bar has room for this many menus; a later set.menu is dropped.
constexpr int MAX_MENUS = 12;
// An item text longer than this is laid out as if it had this length.
constexpr int MAX_ITEM_WIDTH = 38;

// A game load: the menus laid out anew and the bar allowed again. The
// cursor stays, so after a restart the menu opens where the player left it.
void reset_menus();
// The game unloads: its menus go.
void free_menus();
void set_menu(std::string_view title);
void set_menu_item(std::string_view text, int controller);
void remove_empty_menus();
void set_item_enabled(int controller, int on);
// One step of menu interaction, while input_mode is input_menu.
void menu_key(int key);

const std::vector<menu>& menus();
int current_menu();
int current_item();
bool menu_is_shown();

}  // namespace korvel
