/*
 * Passes the menu commands of the logics on to the menu bar, and opens the inventory screen for
 * status. A title or item without a message is skipped. menu.input only switches the input mode;
 * the menu's key handling is not called from here.
 */
#include "logic/actions_menu.h"

#include "core/game_state.h"
#include "input/input_mode.h"
#include "logic/executor.h"
#include "logic/logic.h"
#include "ui/inventory.h"
#include "ui/menu.h"

namespace korvel {

void act_set_menu(const uint8_t* a) {
    if (const char* title = current_message_for("set.menu", a[0])) set_menu(title);
}

void act_set_menu_item(const uint8_t* a) {
    if (const char* text = current_message_for("set.menu.item", a[0])) set_menu_item(text, a[1]);
}

void act_submit_menu(const uint8_t*) { remove_empty_menus(); }
void act_enable_item(const uint8_t* a) { set_item_enabled(a[0], 1); }
void act_disable_item(const uint8_t* a) { set_item_enabled(a[0], 0); }
void act_menu_input(const uint8_t*) { set_input_mode(input_menu); }
void act_allow_menu(const uint8_t* a) { allow_menu(a[0]); }
void act_status(const uint8_t*) { inventory_screen(); }

}  // namespace korvel
