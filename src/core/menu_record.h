// The menu bar's record: the menus the game defined, where the player is
// in them, and whether the bar may open.
#pragma once

#include <string>
#include <vector>

namespace korvel {

struct menu_item {
    int enabled = 1;
    int controller = 0;
    int number = 0;
    std::string text;
};

struct menu {
    std::vector<menu_item> items;
    int number = 0;
    int width = 0;
    int item_count = 0;
    int title_col = 0;
    int box_col = 0;
    std::string title;
};

// The menus as the game defined them, and where set.menu puts the next.
struct menu_layout {
    std::vector<menu> list;
    int next_number = 0;
    int item_next_number = 0;
    int next_title_col = 1;
    int last_menu = -1;
    // The last set.menu found the bar full: its items go with it.
    bool dropping_items = false;
};

// Where the player is in the menu, and what opening it put aside.
struct menu_cursor {
    int menu_number = 0;
    int item_number = 0;
    bool shown = false;
    bool dragging = false;
    int saved_clock_on = 0;
};

// A game load lays the menus out anew and allows the bar again, but keeps
// the cursor: after a restart the menu opens where the player left it.
struct menu_state {
    menu_layout layout;
    menu_cursor cursor;
    bool allowed = true;  // allow.menu
};

}  // namespace korvel
