/*
 * Builds the menu bar from titles and items, draws it and runs it with keys and pointer. set_menu
 * and set_menu_item append to one shared list, and remove_empty_menus drops titles without items
 * and renumbers the rest. menu_key takes one round of input per call: it opens the menu if it is
 * not shown, follows the pointer button through drag and release, and last hands the key to
 * take_key. close_menu leads back to the game, also after a choice, and leaves the selected menu
 * and item in place for the next opening.
 */
#include "input/menu.h"

#include <algorithm>
#include <string>

#include "console/console.h"
#include "core/game_state.h"
#include "graphics/gfx_driver.h"
#include "graphics/screen.h"
#include "graphics/text.h"
#include "input/input_mode.h"
#include "input/keys.h"
#include "input/pointer.h"

namespace korvel {

namespace {

constexpr int CELL = 8;
constexpr int TEXT_FG = 0;
constexpr int TEXT_BG = 7;
constexpr int BAR_COLUMNS = 40;
constexpr int LAST_TITLE_Y = 8;  // a pointer at or above this row is on the bar
constexpr int MENU_FLAG = 14;

// A menu's number is its index here, and an item's number its index in the menu's items; the
// pointer lookups return these numbers and their callers index with them.
std::vector<menu> menu_list;
int menu_next_number = 0;
int item_next_number = 0;
int next_title_col = 1;
int last_menu = -1;
int menu_cur = 0;
// Is -1 while a drag has moved to another title and not yet reached an item of it.
int item_cur = 0;
bool menu_shown = false;
bool menu_dragging = false;
bool menu_allowed = true;
int saved_clock_on = 0;
// The last set.menu found the bar full: its items go with it.
bool dropping_items = false;

int length(const std::string& text) { return int(text.size()); }
int last_item(const menu& m) { return m.item_count - 1; }

// The pointer lies on the text placed at this text row and column.
bool menu_hit(int row, int col, const std::string& text) {
    // Text row 2 holds the first item: adding 4 makes pointer rows 16 to 25 count as 20 to 29,
    // which matches its text drawn from y 16. The right edge is inclusive, one pixel past the last
    // cell.
    const int y = pointer().y + 4;
    return pointer().x >= CELL * col && pointer().x <= CELL * (col + length(text)) && y >= 10 * row && y <= 10 * row + 9;
}

void draw_title(const menu& m) { put_text_px(m.title, 0, CELL * m.title_col, 3, BAR_COLUMNS, TEXT_FG, TEXT_BG); }

void draw_item(const menu& m, int i) {
    put_text_px(m.items[size_t(i)].text, 0, CELL * (m.box_col + 1), 10 * i + 16, m.width + 2, TEXT_FG, TEXT_BG);
}

void draw_bar() {
    draw_box(0, 0, FRAME_WIDTH - 1, 12, 0);
    for (const menu& m : menu_list) draw_title(m);
}

void frame_title(const menu& m) {
    draw_box(CELL * m.title_col - 4, 1, CELL * (m.title_col + length(m.title) + 1) - 6, 11, 0);
    draw_title(m);
}

void draw_menu_box(const menu& m) {
    draw_box(CELL * m.box_col + 2, 12, CELL * (m.box_col + m.width) + 13, 10 * m.item_count + 17, 0);
    for (int i = 0; i < m.item_count; ++i) draw_item(m, i);
}

void frame_item(const menu& m, int i) {
    // item_cur can still be -1 when Escape closed the menu in mid-drag; the next opening then
    // frames no item.
    if (i < 0 || i > last_item(m)) return;
    draw_box(CELL * m.box_col + 4, 10 * i + 14, CELL * (m.box_col + m.width) + 11, 10 * i + 25, 0);
    draw_item(m, i);
}

menu& cur() { return menu_list[size_t(menu_cur)]; }

void open_menu(int number) {
    show_game_area();
    draw_bar();
    frame_title(menu_list[size_t(number)]);
    draw_menu_box(menu_list[size_t(number)]);
}

void close_menu() {
    menu_dragging = false;
    show_game_area();
    draw_status_line();
    set_var(19, 0);
    state.pending_key = 0;
    state.clock_on = saved_clock_on;
    restore_input_mode();
    menu_shown = false;
}

// The item's controller fires as its key would: the game sees it in the next pass.
void choose(const menu_item& item) {
    controller_key& entry = state.key_map_scan[size_t(item.controller)];
    entry.fired = 1;
    entry.code = uint16_t(item.controller);
    close_menu();
}

int title_under_pointer() {
    for (const menu& m : menu_list)
        if (menu_hit(0, m.title_col, m.title)) return m.number;
    return -1;
}

int item_under_pointer(const menu& m, bool enabled_only) {
    for (const menu_item& item : m.items)
        if ((!enabled_only || item.enabled) && menu_hit(item.number + 2, m.box_col + 1, item.text)) return item.number;
    return -1;
}

void drag() {
    menu_dragging = true;
    if (pointer().y <= LAST_TITLE_Y) {
        const int hit = title_under_pointer();
        if (hit < 0) return;
        if (hit != menu_cur) {
            item_cur = -1;
            open_menu(hit);
        }
        menu_cur = hit;
        return;
    }
    const int hit = item_under_pointer(cur(), false);
    if (hit < 0 || hit == item_cur) return;
    // Redrawing the whole box wipes the frame of the item left behind. Disabled items get framed
    // too; only release asks for an enabled one.
    draw_menu_box(cur());
    frame_item(cur(), hit);
    item_cur = hit;
}

// The button came up: over an enabled item that item is chosen, elsewhere
// below the bar the menu closes, and on the bar it stays open. Returns true
// when the menu closed.
bool release() {
    menu_dragging = false;
    // A drag that reached no item of a new menu leaves -1; the first item is selected so that the
    // arrow keys and Enter have a place to start if the menu stays open.
    if (item_cur < 0) item_cur = 0;
    frame_item(cur(), item_cur);
    if (pointer().y <= LAST_TITLE_Y) return false;
    const int hit = item_under_pointer(cur(), true);
    if (hit >= 0) choose(cur().items[size_t(hit)]);
    else close_menu();
    return true;
}

void move_item(int step) {
    // Stops at the ends instead of wrapping, and takes -1 to 0 in either direction. The menu must
    // have an item, since std::clamp needs its upper bound not below 0.
    item_cur = std::clamp(item_cur + step, 0, last_item(cur()));
    draw_menu_box(cur());
    frame_item(cur(), item_cur);
}

void move_menu(int step) {
    // With three menus, going right from 2 gives 3 and wraps to 0, and left from 0 gives -1 and
    // wraps to 2.
    menu_cur += step;
    if (menu_cur < 0) menu_cur = last_menu;
    if (menu_cur > last_menu) menu_cur = 0;
    item_cur = 0;
    open_menu(menu_cur);
    frame_item(cur(), 0);
}

void take_key(int key) {
    switch (key) {
    case KEY_ENTER:
        if (item_cur >= 0 && cur().items[size_t(item_cur)].enabled) choose(cur().items[size_t(item_cur)]);
        break;
    case KEY_ESCAPE: close_menu(); break;
    case KEY_UP: move_item(-1); break;
    case KEY_DOWN: move_item(1); break;
    case KEY_LEFT: move_menu(-1); break;
    case KEY_RIGHT: move_menu(1); break;
    default: break;
    }
}

}  // namespace

void reset_menus() {
    menu_list.clear();
    menu_next_number = 0;
    next_title_col = 1;
    last_menu = -1;
    dropping_items = false;
    menu_allowed = true;
}

// Empties the list only: numbers and title columns go on from their old values until reset_menus
// runs.
void free_menus() { menu_list.clear(); }

void set_menu(std::string_view title) {
    dropping_items = menu_next_number >= MAX_MENUS;
    if (dropping_items) {
        console_print("set.menu: the bar holds %d menus; \"%.*s\" and its items are dropped\n", MAX_MENUS,
                      int(title.size()), title.data());
        return;
    }
    menu m;
    const size_t end = title.find_last_not_of(' ');
    if (end != std::string_view::npos) m.title = std::string(title.substr(0, end + 1));
    m.number = menu_next_number++;
    m.title_col = next_title_col;
    m.box_col = m.title_col - 1;
    item_next_number = 0;
    // One blank column parts the titles: "File" in column 1 is followed by a title in column 6.
    next_title_col += length(m.title) + 1;
    last_menu = m.number;
    menu_list.push_back(std::move(m));
}

void set_menu_item(std::string_view text, int controller) {
    if (dropping_items) return;
    if (menu_list.empty()) {
        console_print("set.menu.item: \"%.*s\" comes before any set.menu; dropped\n", int(text.size()), text.data());
        return;
    }
    if (controller < 0 || controller > 255) {
        console_print("set.menu.item: controller %d is not one of 0..255; \"%.*s\" dropped\n", controller,
                      int(text.size()), text.data());
        return;
    }
    menu& m = menu_list.back();
    menu_item item;
    item.text = std::string(text);
    item.controller = controller;
    item.number = item_next_number++;
    ++m.item_count;
    // Longer texts would push the box past the left edge of the screen.
    int l = length(item.text);
    if (l > MAX_ITEM_WIDTH) {
        console_print("set.menu.item: \"%s\" is longer than %d characters; its box is laid out for %d\n",
                      item.text.c_str(), MAX_ITEM_WIDTH, MAX_ITEM_WIDTH);
        l = MAX_ITEM_WIDTH;
    }
    // box_col only moves left from here on, so box_col plus the longest laid-out item stays within
    // MAX_ITEM_WIDTH whatever order the items come in.
    if (l + m.box_col > MAX_ITEM_WIDTH) m.box_col = MAX_ITEM_WIDTH - l;
    if (l > m.width) m.width = l;
    m.items.push_back(std::move(item));
}

void remove_empty_menus() {
    std::erase_if(menu_list, [](const menu& m) { return m.items.empty(); });
    // Closes the gaps that removal left in the numbering, as the numbers serve as indices. Title
    // columns are not recomputed, so a removed title leaves its space in the bar.
    for (size_t i = 0; i < menu_list.size(); ++i) menu_list[i].number = int(i);
    menu_next_number = int(menu_list.size());
    last_menu = menu_next_number - 1;
    if (menu_cur > last_menu) menu_cur = 0;
}

// Stops at the first match: a later item with the same controller keeps its state.
void set_item_enabled(int controller, int on) {
    for (menu& m : menu_list)
        for (menu_item& item : m.items)
            if (item.controller == controller) {
                item.enabled = on;
                return;
            }
}

void allow_menu(int on) { menu_allowed = on != 0; }

bool menu_enabled() { return menu_allowed && get_flag(MENU_FLAG); }

void menu_key(int key) {
    // With the menu shut (or nothing to show) it does not open, and the
    // input goes back at once to where it came from.
    if (!menu_enabled() || menu_list.empty()) {
        restore_input_mode();
        return;
    }
    // Both selections may stem from an earlier set of menus: with item 4 selected and only three
    // items now, item_cur becomes 2.
    if (menu_cur > last_menu) menu_cur = 0;
    item_cur = std::min(item_cur, last_item(cur()));
    if (!menu_shown) {
        // Saved only on opening; on a later call clock_on is already 0 and the old value would be
        // lost.
        saved_clock_on = state.clock_on;
        state.clock_on = 0;
        draw_bar();
    }
    if (gfx().read_button()) drag();
    else if (menu_dragging && release()) {
        // The return is needed: release has cleared menu_shown, and going on would draw the menu
        // again and give it the key.
        flush_screen();
        return;
    }
    if (!menu_shown) {
        frame_title(cur());
        draw_menu_box(cur());
        if (!menu_dragging) frame_item(cur(), item_cur);
        menu_shown = true;
    }
    take_key(key);
    flush_screen();
}

const std::vector<menu>& menus() { return menu_list; }
int current_menu() { return menu_cur; }
int current_item() { return item_cur; }
bool menu_is_shown() { return menu_shown; }

void reset_menu_state() {
    reset_menus();
    item_next_number = 0;
    menu_cur = 0;
    item_cur = 0;
    menu_shown = false;
    menu_dragging = false;
    saved_clock_on = 0;
}

}  // namespace korvel
