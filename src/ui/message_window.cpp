// Message windows, the centred boxes that wait for a key and the button
// boxes.
#include "ui/message_window.h"

#include <algorithm>

#include "core/context.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/reserved.h"
#include "core/screen_size.h"
#include "graphics/screen.h"
#include "graphics/text.h"
#include "input/keyboard.h"
#include "input/keys.h"
#include "input/wait.h"
#include "objects/sprites.h"
#include "ui/buttons.h"
#include "ui/poll_step.h"

namespace korvel {

namespace {

constexpr int CELL = 8;
constexpr int SCREEN_COLUMNS = FRAME_WIDTH / CELL;
constexpr int DEFAULT_WINDOW_WIDTH = 32;
constexpr int MAX_WINDOW_WIDTH = 39;  // wider requests get the default
// The box is two cells wider than its text and two cells plus its lines high.
constexpr int MAX_WINDOW_TEXT_WIDTH = SCREEN_COLUMNS - 2;
// One cell above and one below the text are taken off the frame height.
constexpr int MAX_WINDOW_LINES = (FRAME_HEIGHT - 2 * CELL) / CELL;
constexpr int WINDOW_INSET = 2;
// Centred windows sit in the 184 rows above the input line.
constexpr int CENTRE_HEIGHT = 184;
// Buttons sit 20 pixels inside the box's left and bottom edges.
constexpr int BUTTON_MARGIN = 20;
// x2 - x1 is one less than the box's width w, so subtracting 39 gives w - 40, the width between
// the two 20-pixel margins.
constexpr int BUTTON_SPAN = 39;

window_record& window() { return ctx().text.window; }

// Lines are separated, not ended, by newlines, so an empty text still counts as one line.
int line_count(const std::string& text) { return 1 + int(std::count(text.begin(), text.end(), '\n')); }

// Breaks every line longer than width (only a text without spaces has them).
void cut_long_lines(std::string& text, size_t width) {
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        if (end - start > width) {
            // After a cut the search goes on behind the new newline, so the rest may be cut again:
            // with width 3, "abcdefgh" becomes "abc", "def" and "gh". A line of exactly the width
            // stays whole.
            text.insert(start + width, 1, '\n');
            start += width + 1;
        } else {
            start = end + 1;
        }
    }
}

void keep_first_lines(std::string& text, int lines) {
    size_t end = 0;
    for (int i = 0; i < lines; ++i) {
        // Finds the newline that ends the last line to keep: for two lines of "a\nb\nc" it is at
        // index 3, and the text becomes "a\nb". A text with fewer newlines is left unchanged.
        end = text.find('\n', i == 0 ? 0 : end + 1);
        if (end == std::string::npos) return;
    }
    text.resize(end);
}

// The window's text: formatted, wrapped, and cut to what fits on the screen.
std::string window_lines(std::string_view text, int& width) {
    std::string lines = wrap_text(format_text(text), width);
    // The width is passed by reference: it goes in as the wrapping limit and comes out as the
    // width the box is built from.
    if (width > MAX_WINDOW_TEXT_WIDTH) {
        console_print("open_window: a word of %d characters is split to fit the screen\n", width);
        // Splitting adds lines, so it has to come before the line count is checked.
        cut_long_lines(lines, MAX_WINDOW_TEXT_WIDTH);
        width = MAX_WINDOW_TEXT_WIDTH;
    }
    if (line_count(lines) > MAX_WINDOW_LINES) {
        console_print("open_window: %d lines do not fit the screen; the first %d are shown\n",
                      line_count(lines), MAX_WINDOW_LINES);
        keep_first_lines(lines, MAX_WINDOW_LINES);
    }
    return lines;
}

void remember_message(const std::string& lines) {
    window().history.push_back(lines);
    if (window().history.size() <= MESSAGE_HISTORY_ENTRIES) return;
    window().history.pop_front();
    // The drop is logged once, at the first message lost, while the counter goes on counting.
    if (window().dropped++ == 0) console_print("open_window: message history full, oldest messages dropped\n");
}

// The edge of a box of that length, moved back inside the frame if needed.
int fit_edge(int edge, int length, int limit, const char* what) {
    // The length must not exceed the limit, or the clamp range would be reversed; window_lines
    // cuts the text so that the box fits in both directions.
    const int inside = std::clamp(edge, 0, limit - length);
    if (inside != edge)
        console_print("open_window: the window's %s edge %d is moved to %d to fit the screen\n", what, edge, inside);
    return inside;
}

}  // namespace

void open_window(std::string_view text, int row, int column, int width) {
    // There is one record of saved pixels, so an open window must give its pixels back before the
    // record is used again.
    if (state.window_on) close_message();
    // Three zeros ask for a centred window of default width. With just row and column zero and a
    // usable width, the window goes to the top left corner.
    if (row == 0 && column == 0 && width == 0) row = column = -1;
    if (width <= 0 || width > MAX_WINDOW_WIDTH) width = DEFAULT_WINDOW_WIDTH;
    int text_width = width - 1;
    const std::string lines = window_lines(text, text_width);
    const int w = (text_width + 2) * CELL;
    const int h = line_count(lines) * CELL + 2 * CELL;
    // The box starts one cell left of the given column, so the text itself begins there: column 5
    // puts the edge at 32 and the text at 40. Column 0 gives -8, which fit_edge moves to 0.
    const int x1 = fit_edge(column < 0 ? (FRAME_WIDTH - w) / 2 : CELL * column - CELL, w, FRAME_WIDTH, "left");
    // A centred window with three lines is 40 pixels high and starts at (184 - 40) / 2 = 72.
    const int y1 = fit_edge(row < 0 ? (CENTRE_HEIGHT - h) / 2 : CELL * row, h, FRAME_HEIGHT, "top");

    state.window_on = 1;
    state.window_x1 = x1;
    state.window_y1 = y1;
    state.window_x2 = x1 + w - 1;
    state.window_y2 = y1 + h - 1;
    window().saved.assign(size_t(w) * size_t(h), 0);
    // The background must be saved before the box is drawn over it.
    save_rect(x1, y1, state.window_x2, state.window_y2, window().saved.data());
    draw_box(x1, y1, state.window_x2, state.window_y2, WINDOW_INSET);
    put_text(TEXT_FRAME_NO_FLUSH, lines, 0, x1 + CELL, y1 + CELL, text_width + 1, 0, 7);
    window().text = lines;
    remember_message(lines);
    flush_screen();
}

void close_window() {
    if (!state.window_on) return;
    // The stored corners are inclusive, so each side is one more than their difference.
    const size_t area = size_t(state.window_x2 - state.window_x1 + 1) * size_t(state.window_y2 - state.window_y1 + 1);
    // Only pixels saved for exactly this rectangle go back.
    if (window().saved.size() == area)
        restore_rect(state.window_x1, state.window_y1, state.window_x2, state.window_y2, window().saved.data());
    window().saved.clear();
    window().text.reset();
    state.window_on = 0;
    flush_screen();
}

void close_message() {
    // The sprites are taken off before the saved pixels return and drawn again on top of them.
    // With no window open this still redraws the sprites.
    erase_all_sprites();
    close_window();
    draw_all_sprites();
    show_all_sprites();
    state.dialogue_open = 0;
}

int print_message(std::string_view text, int row, int column, int width) {
    open_window(text, row, column, width);
    // The flag works once: the window stays open, the call returns 1 without waiting, and the next
    // message waits again unless the flag is set anew.
    if (get_flag(FLAG_LEAVE_WINDOW)) {
        set_flag(FLAG_LEAVE_WINDOW, 0);
        return 1;
    }
    set_var(VAR_KEY, 0);
    if (get_var(VAR_MESSAGE_TIME) == 0) {
        const int key = wait_confirm();
        close_message();
        return key;
    }
    // Each unit of the variable gives 10 timer counts, so 3 starts the timer at 30. The loop
    // relies on poll_step to let the timer and the pending key change.
    state.message_timer = get_var(VAR_MESSAGE_TIME) * 10;
    while (state.message_timer > 0) {
        poll_step();
        if (state.pending_key == KEY_ENTER) {
            state.pending_key = 0;
            break;
        }
    }
    // The time holds for one message; the next waits for a key unless the variable is set again.
    set_var(VAR_MESSAGE_TIME, 0);
    close_message();
    return 0;
}

int message_box(std::string_view text) {
    // With the sprites erased first, the background saved by open_window does not contain them.
    erase_all_sprites();
    open_window(text, -1, -1, -1);
    draw_all_sprites();
    const int key = wait_confirm();
    close_message();
    return key;
}

namespace {

struct button_row {
    std::vector<int> x;  // left edge of each label
    int y = 0;
};

button_row layout_buttons(const std::vector<std::string>& labels) {
    int total = 0;
    for (const std::string& label : labels) total += CELL * int(label.size());
    const int n = int(labels.size());
    int left = state.window_x1 + BUTTON_MARGIN;
    int gap = state.window_x2 - state.window_x1 - BUTTON_SPAN - total;
    // Several buttons spread so that the last ends at the right margin: in a box from x 40 to 279,
    // "Yes" starts at 60, the gap is 239 - 39 - 40 = 160, and "No" starts at 244 and ends 20
    // pixels before the edge. A single button is centred by half the gap.
    if (n > 1) gap /= n - 1;
    else left += gap / 2;
    button_row row;
    row.y = state.window_y2 - BUTTON_MARGIN;
    for (const std::string& label : labels) {
        row.x.push_back(left);
        left += gap + CELL * int(label.size());
    }
    return row;
}

// What a key does in a button box: a label's index, -1 (Esc), or no result.
std::optional<int> button_choice(int key, int& focus, const std::vector<std::string>& labels,
                                 const button_row& row) {
    switch (key) {
    case KEY_ENTER: return focus;
    case KEY_ESCAPE: return -1;
    case KEY_TAB:
    case KEY_RIGHT:
        focus = (focus + 1) % int(labels.size());
        return std::nullopt;
    // The arrows move the focus too, as a player of today tries first.
    case KEY_LEFT:
        // Adding the label count before the remainder avoids a negative index: from label 0 of 3,
        // Left gives 2. The labels must not be empty here, which button_box ensures.
        focus = (focus + int(labels.size()) - 1) % int(labels.size());
        return std::nullopt;
    case KEY_MOUSE_LEFT:
        for (size_t i = 0; i < labels.size(); ++i)
            if (button_hit(row.x[i], row.y, labels[i])) return int(i);
        return std::nullopt;
    default: return std::nullopt;
    }
}

}  // namespace

int button_box(std::string_view text, const std::vector<std::string>& labels, int width) {
    int focus = 0;
    erase_all_sprites();
    open_window(text, -1, -1, width);
    const button_row row = layout_buttons(labels);
    draw_all_sprites();
    // Keys typed before the box appeared are discarded, so they cannot press a button the player
    // has not seen.
    drop_queued_keys();
    const auto draw_buttons = [&] {
        for (size_t i = 0; i < labels.size(); ++i)
            draw_button(row.x[i], row.y, labels[i], int(i) == focus, false);
    };
    // With no labels there is nothing to choose, so the box closes at once with -1, the same
    // result as Esc.
    std::optional<int> result = labels.empty() ? std::optional<int>(-1) : std::nullopt;
    if (!result) {
        draw_buttons();
        wait_until_taken({
            .take_key =
                [&](int key, bool console_took) {
                    // Keys taken by the console do not reach the buttons. The callbacks share
                    // result and focus by reference, so a moved focus shows when the tick ends.
                    if (!console_took) result = button_choice(key, focus, labels, row);
                    return result.has_value();
                },
            .end_of_tick =
                [&] {
                    flush_screen();
                    if (!result) draw_buttons();
                },
        });
    }
    close_message();
    return *result;
}

// Returns a copy, so the caller's text outlasts the window; it is empty while no window is open.
std::optional<std::string> window_text() { return window().text; }
const std::deque<std::string>& message_history() { return window().history; }
int64_t messages_dropped() { return window().dropped; }

void start_game_windows() {
    // Pixels from an earlier screen must not come back: if a window is still marked open,
    // close_window finds that the saved size does not match and restores nothing. The message
    // history is kept.
    window().saved.clear();
    window().text.reset();
}

}  // namespace korvel
