/*
 * Keeps the menus as a list laid out in text columns and runs the open menu one call at a time.
 * set_menu and set_menu_item fill the layout, each item going to the last menu added, and
 * remove_empty_menus renumbers what is left. In menu_key the first step stops the clock and draws
 * the bar, the mouse button is handled before the key, and a choice marks a controller as fired
 * and closes the menu. The cursor is kept apart from the layout and outlives it, so its numbers
 * are brought into range before use.
 */
#include "ui/menu.h"

#include <algorithm>
#include <string>

#include "core/context.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/platform_driver.h"
#include "core/pointer.h"
#include "core/reserved.h"
#include "graphics/colours.h"
#include "graphics/screen.h"
#include "graphics/text.h"
#include "input/input_mode.h"
#include "input/keys.h"

namespace korvel {

namespace {

constexpr int CELL = 8;
constexpr int TEXT_FG = BLACK;
constexpr int TEXT_BG = LIGHT_GREY;
constexpr int BAR_COLUMNS = 40;

menu_layout& layout() { return ctx().menus.layout; }
menu_cursor& cursor() { return ctx().menus.cursor; }

int length(const std::string& text) { return int(text.size()); }
int last_item(const menu& m) { return m.item_count - 1; }

// The pointer lies on the text placed at this text row and column.
bool menu_hit(int row, int col, const std::string& text) {
    // Rows are 10 pixels apart, and the 4 added pixels line them up with the drawn items. Item 0
    // is tested as row 2, so it is hit at pointer y 16 to 25, and its text is drawn from y 16.
    const int y = pointer().y + 4;
    return pointer().x >= CELL * col && pointer().x <= CELL * (col + length(text)) && y >= 10 * row && y <= 10 * row + 9;
}

void draw_title(const menu& m) { put_text_px(m.title, 0, CELL * m.title_col, 3, BAR_COLUMNS, TEXT_FG, TEXT_BG); }

void draw_item(const menu& m, int i) {
    put_text_px(m.items[size_t(i)].text, 0, CELL * (m.box_col + 1), 10 * i + 16, m.width + 2, TEXT_FG, TEXT_BG);
}

void draw_bar() {
    draw_box(0, 0, FRAME_WIDTH - 1, 12, 0);
    for (const menu& m : layout().list) draw_title(m);
}

void frame_title(const menu& m) {
    draw_box(CELL * m.title_col - 4, 1, CELL * (m.title_col + length(m.title) + 1) - 6, 11, 0);
    draw_title(m);
}

void draw_menu_box(const menu& m) {
    // The bottom edge follows the item count: with three items it is at 47, below the last text,
    // which starts at 36.
    draw_box(CELL * m.box_col + 2, 12, CELL * (m.box_col + m.width) + 13, 10 * m.item_count + 17, 0);
    for (int i = 0; i < m.item_count; ++i) draw_item(m, i);
}

void frame_item(const menu& m, int i) {
    // An item number of -1 means that no item is highlighted, so there is nothing to frame.
    if (i < 0 || i > last_item(m)) return;
    // Frames of neighbouring items overlap: item 0 covers y 14 to 25 and item 1 covers 24 to 35.
    // Callers that move the highlight therefore redraw the whole box first, which also removes the
    // old frame.
    draw_box(CELL * m.box_col + 4, 10 * i + 14, CELL * (m.box_col + m.width) + 11, 10 * i + 25, 0);
    draw_item(m, i);
}

// The menu number is used as an index, so each menu's number must equal its place in the list, and
// the list must not be empty.
menu& cur() { return layout().list[size_t(cursor().menu_number)]; }

void open_menu(int number) {
    // Redrawing the game area first wipes the box of the menu that was open before.
    show_game_area();
    draw_bar();
    frame_title(layout().list[size_t(number)]);
    draw_menu_box(layout().list[size_t(number)]);
}

void close_menu() {
    cursor().dragging = false;
    show_game_area();
    // Both the key variable and the pending key are cleared, so the key that ended the menu is not
    // left for the game to act on.
    set_var(VAR_KEY, 0);
    state.pending_key = 0;
    // The saved value goes back rather than a plain 1, so a clock that was already stopped before
    // the menu opened stays stopped.
    state.clock_on = cursor().saved_clock_on;
    restore_input_mode();
    draw_status_line();
    cursor().shown = false;
}

// The item's controller fires as its key would: the game sees it in the next pass.
void choose(const menu_item& item) {
    // The controller is a direct index into the table; set_menu_item admits only 0 to 255.
    controller_key& entry = state.key_map_scan[size_t(item.controller)];
    entry.fired = 1;
    entry.code = uint16_t(item.controller);
    close_menu();
}

int title_under_pointer() {
    for (const menu& m : layout().list)
        if (menu_hit(0, m.title_col, m.title)) return m.number;
    return -1;
}

int item_under_pointer(const menu& m, bool enabled_only) {
    for (const menu_item& item : m.items)
        if ((!enabled_only || item.enabled) && menu_hit(item.number + 2, m.box_col + 1, item.text)) return item.number;
    return -1;
}

void drag() {
    cursor().dragging = true;
    // On the bar, dragging switches menus; below it, dragging moves the highlight within the
    // current menu. Between titles or between items nothing changes, so the last highlight stays.
    if (pointer().y <= MENU_BAR_LAST_ROW) {
        const int hit = title_under_pointer();
        if (hit < 0) return;
        if (hit != cursor().menu_number) {
            // A menu newly opened by dragging has no highlighted item until the pointer reaches
            // one.
            cursor().item_number = -1;
            open_menu(hit);
        }
        cursor().menu_number = hit;
        return;
    }
    const int hit = item_under_pointer(cur(), false);
    if (hit < 0 || hit == cursor().item_number) return;
    draw_menu_box(cur());
    frame_item(cur(), hit);
    cursor().item_number = hit;
}

// The button came up: over an enabled item that item is chosen, elsewhere
// below the bar the menu closes, and on the bar it stays open. Returns true
// when the menu closed.
bool release() {
    cursor().dragging = false;
    // If the button comes up before any item was reached, the first one is highlighted, so the
    // arrow keys have a place to start when the menu stays open.
    if (cursor().item_number < 0) cursor().item_number = 0;
    frame_item(cur(), cursor().item_number);
    if (pointer().y <= MENU_BAR_LAST_ROW) return false;
    const int hit = item_under_pointer(cur(), true);
    if (hit >= 0) choose(cur().items[size_t(hit)]);
    else close_menu();
    return true;
}

void move_item(int step) {
    // The highlight stops at both ends instead of wrapping, and it can rest on a disabled item,
    // which Enter then ignores.
    cursor().item_number = std::clamp(cursor().item_number + step, 0, last_item(cur()));
    draw_menu_box(cur());
    frame_item(cur(), cursor().item_number);
}

void move_menu(int step) {
    cursor().menu_number += step;
    // Menus wrap around: with last_menu 3, Left from menu 0 goes to menu 3 and Right from menu 3
    // goes to menu 0.
    if (cursor().menu_number < 0) cursor().menu_number = layout().last_menu;
    if (cursor().menu_number > layout().last_menu) cursor().menu_number = 0;
    cursor().item_number = 0;
    open_menu(cursor().menu_number);
    frame_item(cur(), 0);
}

void take_key(int key) {
    switch (key) {
    case KEY_ENTER:
        if (cursor().item_number >= 0 && cur().items[size_t(cursor().item_number)].enabled) choose(cur().items[size_t(cursor().item_number)]);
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
    layout() = {};
    allow_menu(1);
}

void free_menus() { layout() = {}; }

void set_menu(std::string_view title) {
    // The flag is set afresh for each menu, so the items that follow a dropped menu are dropped
    // too instead of joining the previous one.
    layout().dropping_items = layout().next_number >= MAX_MENUS;
    if (layout().dropping_items) {
        console_print("set.menu: the bar holds %d menus; \"%.*s\" and its items are dropped\n", MAX_MENUS,
                      int(title.size()), title.data());
        return;
    }
    menu m;
    // Trailing blanks are cut because the title's length sets the next title's column; a title of
    // blanks alone becomes empty.
    const size_t end = title.find_last_not_of(' ');
    if (end != std::string_view::npos) m.title = std::string(title.substr(0, end + 1));
    m.number = layout().next_number++;
    m.title_col = layout().next_title_col;
    m.box_col = m.title_col - 1;
    layout().item_next_number = 0;
    // One free column separates titles: a title of 4 characters at column 6 puts the next one at
    // column 11.
    layout().next_title_col += length(m.title) + 1;
    layout().last_menu = m.number;
    layout().list.push_back(std::move(m));
}

void set_menu_item(std::string_view text, int controller) {
    if (layout().dropping_items) return;
    if (layout().list.empty()) {
        console_print("set.menu.item: \"%.*s\" comes before any set.menu; dropped\n", int(text.size()), text.data());
        return;
    }
    if (controller < 0 || controller > 255) {
        console_print("set.menu.item: controller %d is not one of 0..255; \"%.*s\" dropped\n", controller,
                      int(text.size()), text.data());
        return;
    }
    menu& m = layout().list.back();
    menu_item item;
    item.text = std::string(text);
    item.controller = controller;
    // Item numbers restart at 0 with each menu and match the position in items; item_under_pointer
    // returns them and release uses them as an index.
    item.number = layout().item_next_number++;
    ++m.item_count;
    // Longer texts would push the box past the left edge of the screen.
    int l = length(item.text);
    if (l > MAX_ITEM_WIDTH) {
        console_print("set.menu.item: \"%s\" is longer than %d characters; its box is laid out for %d\n",
                      item.text.c_str(), MAX_ITEM_WIDTH, MAX_ITEM_WIDTH);
        l = MAX_ITEM_WIDTH;
    }
    // A box that would pass the right edge moves left. With box_col 25, a text of 20 characters
    // moves it to column 18, and its right edge is then at pixel 8 * 38 + 13 = 317. Shorter items
    // added later do not move it back.
    if (l + m.box_col > MAX_ITEM_WIDTH) m.box_col = MAX_ITEM_WIDTH - l;
    if (l > m.width) m.width = l;
    m.items.push_back(std::move(item));
}

void remove_empty_menus() {
    std::erase_if(layout().list, [](const menu& m) { return m.items.empty(); });
    // cur() indexes the list by number, so the gaps left by removed menus must be closed. The
    // title columns are not laid out again, so the remaining titles keep their places on the bar.
    for (size_t i = 0; i < layout().list.size(); ++i) layout().list[i].number = int(i);
    layout().next_number = int(layout().list.size());
    layout().last_menu = layout().next_number - 1;
    if (cursor().menu_number > layout().last_menu) cursor().menu_number = 0;
}

void set_item_enabled(int controller, int on) {
    for (menu& m : layout().list)
        for (menu_item& item : m.items)
            if (item.controller == controller) {
                item.enabled = on;
                return;
            }
}

void menu_key(int key) {
    // With the menu shut (or nothing to show) it does not open, and the
    // input goes back at once to where it came from.
    if (!menu_enabled() || layout().list.empty()) {
        restore_input_mode();
        return;
    }
    // The menus may have been replaced since the cursor was last used, so both of its numbers are
    // limited to what exists now.
    if (cursor().menu_number > layout().last_menu) cursor().menu_number = 0;
    cursor().item_number = std::min(cursor().item_number, last_item(cur()));
    if (!cursor().shown) {
        // The clock is saved on the first step alone; on a later step it would save the stopped
        // value, and closing the menu would leave the clock off.
        cursor().saved_clock_on = state.clock_on;
        state.clock_on = 0;
        draw_bar();
    }
    // With the button up, release runs once after a drag, since it clears the dragging mark
    // itself.
    if (platform().read_button()) drag();
    else if (cursor().dragging && release()) {
        // The menu has just closed and cleared its shown mark, so going on would draw it again in
        // the block below.
        flush_screen();
        return;
    }
    if (!cursor().shown) {
        frame_title(cur());
        draw_menu_box(cur());
        if (!cursor().dragging) frame_item(cur(), cursor().item_number);
        cursor().shown = true;
    }
    take_key(key);
    flush_screen();
}

const std::vector<menu>& menus() { return layout().list; }
int current_menu() { return cursor().menu_number; }
int current_item() { return cursor().item_number; }
bool menu_is_shown() { return cursor().shown; }

}  // namespace korvel
