/*
 * Shows the carried items in two columns on a cleared screen, then either waits for a key or runs
 * a choice loop. list_items fills a shared list that maps each screen slot to an item number, and
 * the keys and the mouse work on slots, turning them into an item number at the end. The list must
 * be sized before list_items runs and must stay filled until the choice is over. Afterwards the
 * game screen and the text colours are put back.
 */
#include "ui/inventory.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/context.h"
#include "core/game_state.h"
#include "core/pointer.h"
#include "core/reserved.h"
#include "graphics/colours.h"
#include "graphics/screen.h"
#include "graphics/text.h"
#include "input/keyboard.h"
#include "input/keys.h"
#include "objects/sprites.h"
#include "resources/objects_file.h"
#include "ui/message_window.h"

namespace korvel {

namespace {

std::vector<uint8_t>& item_list() { return ctx().text.inventory_items; }

constexpr int CELL = 8;
constexpr int COLUMNS = 40;
constexpr int LAST_ROW = 24;
constexpr int MAX_NAME = COLUMNS - 1;
constexpr int NOTHING_CHOSEN = 255;

void draw_item(int slot, int fg, int bg) {
    // Slots run left to right, two to a row from row 2: slots 0 and 1 share row 2, and slot 5 is
    // at the right of row 4. Slots from 46 on would fall below row 24 and are not drawn.
    const int row = slot / 2 + 2;
    if (row > LAST_ROW) return;
    // Longer names would run into the next row; in the right column the
    // longest starts at the left edge.
    const std::string name = get_item_name(item_list()[size_t(slot)]).substr(0, MAX_NAME);
    // Right-column names are aligned to end at column 38: a name of 5 characters starts at column
    // 34.
    const int column = slot % 2 == 0 ? 1 : COLUMNS - 1 - int(name.size());
    put_text_at(name, 0, column, row, COLUMNS, fg, bg);
}

int list_items() {
    int count = 0;
    for (int i = 0; i < state.object_count && size_t(count) < item_list().size(); ++i) {
        if (get_item_room(i) != ITEM_CARRIED) continue;
        item_list()[size_t(count)] = uint8_t(i);
        draw_item(count++, BLACK, WHITE);
    }
    if (count == 0) put_text_at("nothing", 0, 16, 3, COLUMNS, BLACK, WHITE);
    return count;
}

int item_at_pointer() {
    const int row = pointer().y / CELL;
    const int column = pointer().x / CELL;
    if (row <= 1) return -1;
    // The inverse of the layout in draw_item: a pointer at x 168, y 24 is in column 21 of row 3,
    // which gives 2 * 3 - 4 + 1 = slot 3. The result can lie past the last item, so the caller
    // checks it against the count.
    return 2 * row - 4 + (column > 20 ? 1 : 0);
}

// Moves the slot by the key; returns true when the key ends the choice.
bool act_on_key(int key, int& slot, int count) {
    switch (key) {
    case KEY_ENTER: set_var(VAR_ITEM_CHOSEN, item_list()[size_t(slot)]); return true;
    case KEY_ESCAPE: set_var(VAR_ITEM_CHOSEN, NOTHING_CHOSEN); return true;
    case KEY_UP: if (slot > 1) slot -= 2; break;
    // A move needs an item at its goal: with three items, Down from slot 1 would reach slot 3 and
    // is ignored.
    case KEY_DOWN: if (slot + 2 < count) slot += 2; break;
    case KEY_LEFT: if (slot % 2 == 1) slot -= 1; break;
    case KEY_RIGHT: if (slot % 2 == 0 && slot + 1 < count) slot += 1; break;
    case KEY_MOUSE_LEFT: {
        const int s = item_at_pointer();
        if (s < 0 || s >= count) break;
        slot = s;
        set_var(VAR_ITEM_CHOSEN, item_list()[size_t(s)]);
        // choose_item returns without drawing once a choice is made, so the clicked item is
        // highlighted here.
        list_items();
        draw_item(s, WHITE, BLACK);
        flush_screen();
        return true;
    }
    default: break;
    }
    return false;
}

void choose_item(int count) {
    int slot = 0;
    for (;;) {
        if (count > 0) draw_item(slot, WHITE, BLACK);
        if (act_on_key(wait_any_key(), slot, count)) return;
        // Listing the items again paints them all in normal colours, which removes the old
        // highlight before the loop draws the new one.
        list_items();
        flush_screen();
    }
}

}  // namespace

void inventory_screen() {
    const int saved_fg = state.text_fg;
    const int saved_bg = state.text_bg;
    state.text_fg = BLACK;
    state.text_bg = WHITE;
    clear_screen(WHITE);
    put_text_at("You are carrying:", 0, 11, 0, COLUMNS, BLACK, WHITE);
    // The extra entries keep slot 0 readable when there are no objects, as Enter reads it without
    // checking the count.
    item_list().assign(size_t(std::max(state.object_count, 0)) + 4, 0);
    const int count = list_items();
    const bool choosing = get_flag(FLAG_ITEM_CHOICE) != 0;
    if (choosing) put_text_at("Press ENTER to select, ESC to cancel", 0, 2, LAST_ROW, COLUMNS, BLACK, WHITE);
    else put_text_at("Press a key to return to the game", 0, 4, LAST_ROW, COLUMNS, BLACK, WHITE);
    refresh_screen();
    if (choosing) choose_item(count);
    item_list().clear();
    if (!choosing) wait_any_key();
    clear_screen(BLACK);
    draw_status_line();
    show_game_area();
    state.text_fg = saved_fg;
    state.text_bg = saved_bg;
    state.input_line_drawn = 0;
    refresh_lines(state.input_row, LAST_ROW);
}

void show_object_view(int view) {
    sprite_node preview;
    // The preview node lives on this stack frame, so it has to be removed before the function
    // returns. Without a view there is nothing to remove.
    const agi_view* v = show_view_preview(view, preview);
    if (!v) return;
    message_box(v->description);
    remove_view_preview(preview);
}

}  // namespace korvel
