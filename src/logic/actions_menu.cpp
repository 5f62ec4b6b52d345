#include "logic/actions_menu.h"

#include "console/console.h"
#include "driver/cycle.h"
#include "driver/game_state.h"
#include "graphics/inventory.h"
#include "input/menu.h"
#include "logic/executor.h"
#include "logic/logic.h"

namespace korvel {

namespace {

// Message m of the running logic, or null with a console line naming the command.
const char* message_for(const char* command, int m) {
    const char* text = cur_logic != nullptr ? logic_message(*cur_logic, m) : nullptr;
    if (text == nullptr) console_print("%s: logic %d has no message %d\n", command, state.current_logic, m);
    return text;
}

}  // namespace

void act_set_menu(const uint8_t* a) {
    if (const char* title = message_for("set.menu", a[0])) set_menu(title);
}

void act_set_menu_item(const uint8_t* a) {
    if (const char* text = message_for("set.menu.item", a[0])) set_menu_item(text, a[1]);
}

void act_submit_menu(const uint8_t*) { remove_empty_menus(); }
void act_enable_item(const uint8_t* a) { set_item_enabled(a[0], 1); }
void act_disable_item(const uint8_t* a) { set_item_enabled(a[0], 0); }
void act_menu_input(const uint8_t*) { set_input_mode(input_menu); }
void act_status(const uint8_t*) { inventory_screen(); }

}  // namespace korvel
