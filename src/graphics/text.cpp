// Text on the cell grid, message windows, button boxes and the status line.
#include "graphics/text.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "console/console.h"
#include "core/game_state.h"
#include "core/reserved.h"
#include "graphics/colours.h"
#include "graphics/gfx_driver.h"
#include "graphics/screen.h"
#include "input/keyboard.h"
#include "input/keys.h"
#include "input/pointer.h"
#include "input/poll_step.h"
#include "input/wait.h"
#include "objects/sprites.h"

namespace korvel {

namespace {

int position_shown = 0;

constexpr int CELL = 8;
constexpr int SCREEN_COLUMNS = FRAME_WIDTH / CELL;
constexpr int LAST_TEXT_Y = FRAME_HEIGHT - CELL;  // 192: the top of text row 24
constexpr int CONSOLE_LINE_HEIGHT = 10;
constexpr int STATUS_LENGTH = 40;
// A mode 0 text is shown down to this many pixel rows below its last cells.
constexpr int FLUSH_MARGIN = 2;

constexpr int DEFAULT_WINDOW_WIDTH = 32;
constexpr int MAX_WINDOW_WIDTH = 39;  // wider requests get the default
// The box is two cells wider than its text and two cells plus its lines high.
constexpr int MAX_WINDOW_TEXT_WIDTH = SCREEN_COLUMNS - 2;
constexpr int MAX_WINDOW_LINES = (FRAME_HEIGHT - 2 * CELL) / CELL;
constexpr int WINDOW_INSET = 2;
// Centred windows sit in the 184 rows above the input line.
constexpr int CENTRE_HEIGHT = 184;
// Buttons sit 20 pixels inside the box's left and bottom edges.
constexpr int BUTTON_MARGIN = 20;
constexpr int BUTTON_SPAN = 39;

// The status line's text while it is on the screen.
std::optional<std::string> status_text;

// The message window's pixels underneath, its text, and the texts shown.
struct window_record {
    std::vector<uint8_t> saved;
    std::optional<std::string> text;
    std::deque<std::string> history;
    int64_t dropped = 0;  // older texts no longer in history
};

window_record window;

bool line_end_code(uint8_t code) { return code >= 4 && code <= 31; }

// The pixels covered by the characters a put_text drew.
struct drawn_area {
    bool any = false;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;

    void add(int x, int y) {
        x1 = any ? std::min(x1, x) : x;
        y1 = any ? std::min(y1, y) : y;
        x2 = any ? std::max(x2, x + CELL - 1) : x + CELL - 1;
        y2 = any ? std::max(y2, y + CELL - 1) : y + CELL - 1;
        any = true;
    }
};

// Characters that would not lie wholly inside the frame are dropped.
void draw_text_char(int layer, int x, int y, uint8_t code, int fg, int bg, drawn_area& area) {
    if (x < 0 || x > FRAME_WIDTH - CELL || y < 0 || y > LAST_TEXT_Y) return;
    put_char(layer, x, y, code, fg, bg);
    area.add(x, y);
}

void draw_lines(int layer, std::string_view text, int x_offset, int x, int y, int width, int fg, int bg,
                drawn_area& area) {
    int k = 0, j = 0;
    for (size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
        const uint8_t code = uint8_t(text[i]);
        if (line_end_code(code)) {
            ++j;
            k = 0;
            continue;
        }
        const int line_x = j == 0 ? x + x_offset : x;
        const bool last_column_blank = k == width - 1 && width != SCREEN_COLUMNS;
        if (!last_column_blank) draw_text_char(layer, line_x + CELL * k, y + CELL * j, code, fg, bg, area);
        if (++k == width && (i + 1 >= text.size() || !line_end_code(uint8_t(text[i + 1])))) {
            ++j;
            k = 0;
        }
    }
}

void show_drawn(const drawn_area& area) {
    grow_dirty_rect({area.x1, area.y1, area.x2, std::min(area.y2 + FLUSH_MARGIN, FRAME_HEIGHT - 1)});
    flush_screen();
}

}  // namespace

void put_text(int mode, std::string_view text, int x_offset, int x, int y, int width, int fg, int bg) {
    const int layer = mode == TEXT_CONSOLE ? 1 : 0;
    drawn_area area;
    if (width == 1) {
        if (!text.empty() && text[0] != '\0')
            draw_text_char(layer, x + x_offset, y, uint8_t(text[0]), fg, bg, area);
    } else {
        draw_lines(layer, text, x_offset, x, y, width, fg, bg, area);
    }
    if (mode == TEXT_FRAME && area.any) show_drawn(area);
}

void put_text_px(std::string_view text, int x_offset, int x, int y, int width, int fg, int bg) {
    put_text(TEXT_FRAME, format_text(text), x_offset, x, y, width, fg, bg);
}

void put_text_at(std::string_view text, int column_offset, int column, int row, int width, int fg, int bg) {
    put_text(TEXT_FRAME, format_text(text), CELL * column_offset, CELL * column, CELL * row, width, fg, bg);
}

void put_console_text(std::string_view text, int column, int console_line, int width, int fg, int bg) {
    put_text(TEXT_CONSOLE, text, 0, CELL * column, CONSOLE_LINE_HEIGHT * console_line, width, fg, bg);
}

void print_status(const char* format, ...) {
    char line[STATUS_LENGTH + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    status_text = line;
    put_text_at(line, 0, 0, state.status_row, STATUS_LENGTH, BLACK, WHITE);
}

void draw_status_line() {
    // The menu bar has the top row while the menu has the input.
    if (state.input_mode == input_menu) return;
    if (position_shown) {
        const anim_object& ego = state.anim_objects[EGO];
        const int my = pointer().y >= 8 && pointer().y <= 175 ? pointer().y - 8 : 999;
        print_status("%3d(%03d) %3d,%3d(%3d,%3d)               ", get_var(VAR_ROOM), get_var(VAR_PREVIOUS_ROOM), ego.x, ego.y,
                     pointer().x / 2, my);
    } else if (!state.status_line_on) {
        // Row 0 whatever the status row is, as the games expect.
        clear_lines(0, 0, BLACK);
        refresh_lines(0, 0);
        status_text.reset();
    } else {
        char score[STATUS_LENGTH + 1];
        std::snprintf(score, sizeof score, " Score:%i of %-3i", get_var(VAR_SCORE), get_var(VAR_MAX_SCORE));
        print_status("%-17s             Sound:%s ", score, get_flag(FLAG_SOUND_ON) ? "on " : "off");
    }
}

void clear_lines(int top, int bottom, int colour) {
    if (CELL * top >= FRAME_HEIGHT) return;  // rows below the screen
    fill_rect(0, CELL * top, FRAME_WIDTH - 1, CELL * bottom + CELL - 1, colour);
}

void refresh_lines(int top, int bottom) {
    refresh_rect(0, CELL * top, FRAME_WIDTH - 1, CELL * bottom + CELL - 1);
}

namespace {

int line_count(const std::string& text) { return 1 + int(std::count(text.begin(), text.end(), '\n')); }

// Breaks every line longer than width (only a text without spaces has them).
void cut_long_lines(std::string& text, size_t width) {
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        if (end - start > width) {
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
        end = text.find('\n', i == 0 ? 0 : end + 1);
        if (end == std::string::npos) return;
    }
    text.resize(end);
}

// The window's text: formatted, wrapped, and cut to what fits on the screen.
std::string window_lines(std::string_view text, int& width) {
    std::string lines = wrap_text(format_text(text), width);
    if (width > MAX_WINDOW_TEXT_WIDTH) {
        console_print("open_window: a word of %d characters is split to fit the screen\n", width);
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
    window.history.push_back(lines);
    if (window.history.size() <= MESSAGE_HISTORY_ENTRIES) return;
    window.history.pop_front();
    if (window.dropped++ == 0) console_print("open_window: message history full, oldest messages dropped\n");
}

// The edge of a box of that length, moved back inside the frame if needed.
int fit_edge(int edge, int length, int limit, const char* what) {
    const int inside = std::clamp(edge, 0, limit - length);
    if (inside != edge)
        console_print("open_window: the window's %s edge %d is moved to %d to fit the screen\n", what, edge, inside);
    return inside;
}

}  // namespace

void open_window(std::string_view text, int row, int column, int width) {
    if (state.window_on) close_message();
    if (row == 0 && column == 0 && width == 0) row = column = -1;
    if (width <= 0 || width > MAX_WINDOW_WIDTH) width = DEFAULT_WINDOW_WIDTH;
    int text_width = width - 1;
    const std::string lines = window_lines(text, text_width);
    const int w = (text_width + 2) * CELL;
    const int h = line_count(lines) * CELL + 2 * CELL;
    const int x1 = fit_edge(column < 0 ? (FRAME_WIDTH - w) / 2 : CELL * column - CELL, w, FRAME_WIDTH, "left");
    const int y1 = fit_edge(row < 0 ? (CENTRE_HEIGHT - h) / 2 : CELL * row, h, FRAME_HEIGHT, "top");

    state.window_on = 1;
    state.window_x1 = x1;
    state.window_y1 = y1;
    state.window_x2 = x1 + w - 1;
    state.window_y2 = y1 + h - 1;
    window.saved.assign(size_t(w) * size_t(h), 0);
    save_rect(x1, y1, state.window_x2, state.window_y2, window.saved.data());
    draw_box(x1, y1, state.window_x2, state.window_y2, WINDOW_INSET);
    put_text(TEXT_FRAME_NO_FLUSH, lines, 0, x1 + CELL, y1 + CELL, text_width + 1, 0, 7);
    window.text = lines;
    remember_message(lines);
    flush_screen();
}

void close_window() {
    if (!state.window_on) return;
    const size_t area = size_t(state.window_x2 - state.window_x1 + 1) * size_t(state.window_y2 - state.window_y1 + 1);
    // Only pixels saved for exactly this rectangle go back.
    if (window.saved.size() == area)
        restore_rect(state.window_x1, state.window_y1, state.window_x2, state.window_y2, window.saved.data());
    window.saved.clear();
    window.text.reset();
    state.window_on = 0;
    flush_screen();
}

void close_message() {
    erase_all_sprites();
    close_window();
    draw_all_sprites();
    show_all_sprites();
    state.dialogue_open = 0;
}

int print_message(std::string_view text, int row, int column, int width) {
    open_window(text, row, column, width);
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
    state.message_timer = get_var(VAR_MESSAGE_TIME) * 10;
    while (state.message_timer > 0) {
        poll_step();
        if (state.pending_key == KEY_ENTER) {
            state.pending_key = 0;
            break;
        }
    }
    set_var(VAR_MESSAGE_TIME, 0);
    close_message();
    return 0;
}

int message_box(std::string_view text) {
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
        focus = (focus + 1) % int(labels.size());
        return std::nullopt;
    case KEY_MOUSE_LEFT:
        for (size_t i = 0; i < labels.size(); ++i)
            if (button_hit(row.x[i], row.y, labels[i])) return int(i);
        return std::nullopt;
    default: return std::nullopt;
    }
}

}  // namespace

int button_box(std::string_view text, const std::vector<std::string>& labels) {
    int focus = 0;
    erase_all_sprites();
    open_window(text, -1, -1, -1);
    const button_row row = layout_buttons(labels);
    draw_all_sprites();
    drop_queued_keys();
    const auto draw_buttons = [&] {
        for (size_t i = 0; i < labels.size(); ++i)
            draw_button(row.x[i], row.y, labels[i], int(i) == focus, false);
    };
    std::optional<int> result = labels.empty() ? std::optional<int>(-1) : std::nullopt;
    if (!result) {
        draw_buttons();
        wait_until_taken({
            .take_key =
                [&](int key, bool console_took) {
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

int show_position() { return position_shown; }
void set_show_position(int on) { position_shown = on; }

std::optional<std::string> status_line_text() { return status_text; }
std::optional<std::string> window_text() { return window.text; }
const std::deque<std::string>& message_history() { return window.history; }
int64_t messages_dropped() { return window.dropped; }

void start_game_text() {
    status_text.reset();
    window.saved.clear();
    window.text.reset();
}

void reset_text_state() {
    position_shown = 0;
    status_text.reset();
    window = window_record{};
}

}  // namespace korvel
