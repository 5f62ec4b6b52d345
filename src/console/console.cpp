#include "console/console.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <optional>
#include <string_view>

#include "console/console_commands.h"
#include "core/atomic_file.h"
#include "core/context.h"
#include "core/failure.h"
#include "core/game_state.h"
#include "core/log.h"
#include "graphics/screen.h"
#include "graphics/text.h"
#include "input/keys.h"
#include "input/wait.h"
#include "logic/executor.h"

namespace korvel {

namespace {

console_record& rec() { return ctx().console; }
console_store& console() { return ctx().console.store; }


// The console layer holds 20 text rows of 40 columns, 10 pixels apart; the
// overlay shows the lowest console_height rows of the layer, so the full
// 150 show the rows from 5 down.
constexpr int COLUMNS = 40;
constexpr int TEXT_ROWS = 20;
constexpr int LINE_HEIGHT = 10;
constexpr int CELL = 8;
constexpr int INPUT_ROW = TEXT_ROWS - 1;
constexpr int FULL_HEIGHT = 150;
constexpr int VISIBLE_ROWS = FULL_HEIGHT / LINE_HEIGHT;
constexpr int SLIDE_STEP = 15;
constexpr int PAGE_LINES = 10;
constexpr int TEXT_COLOUR = 14;
constexpr int TRANSPARENT = 0;

// Without a game the console is kept open: each tick sets it to close only
// this many ticks later.
constexpr int NO_GAME_TIMER = 10;

// The cursor blinks over 16 ticks: the filled square for 8, blank for 8;
// the hollow square shows the keys go to the game.
constexpr int BLINK_TICKS = 16;
constexpr uint8_t GLYPH_HOLLOW_SQUARE = 1;
constexpr uint8_t GLYPH_FILLED_SQUARE = 2;
constexpr uint8_t GLYPH_BLANK = 3;

constexpr int KEY_CONSOLE = '`';
constexpr int KEY_FOCUS = '~';

constexpr char PROMPT[] = "$";
constexpr char HISTORY_FULL[] = "console: history full, oldest lines dropped\n";


// Adds the text to the lines; a line longer than line_max goes on in the
// next one.
void append_lines(line_list& lines, std::string_view text, size_t line_max = CONSOLE_LINE_MAX) {
    for (;;) {
        const size_t taken = std::min({text.find('\n'), text.size(), line_max - lines.back().size()});
        lines.back().append(text.substr(0, taken));
        text.remove_prefix(taken);
        if (text.empty()) return;
        lines.emplace_back();
        if (text.front() == '\n') text.remove_prefix(1);
    }
}

// A line that cannot be written closes the log; the run goes on, and ends
// failing with the cause.
void append_to_log(const char* text) {
    if (!rec().log_file || !rec().log_file->is_open()) return;
    if (!rec().log_file->write(text)) note_failure(rec().log_file->error());
}

// Frame row where the top of console layer row y shows.
int frame_row_of(int layer_row) { return layer_row - (FRAME_HEIGHT - 1 - console_height()); }

// Shows the cells of columns c1..c2 in text row r where the overlay has them.
void refresh_cells(int c1, int c2, int r) {
    const int top = frame_row_of(LINE_HEIGHT * r);
    refresh_rect(CELL * c1, top, CELL * c2 + CELL - 1, std::min(top + CELL - 1, console_height() - 1));
}

void draw_cells(std::string_view text, int column) {
    put_console_text(text, column, INPUT_ROW, COLUMNS, TEXT_COLOUR, TRANSPARENT);
    refresh_cells(column, column + int(text.size()) - 1, INPUT_ROW);
}

// The content printed is wrapped to the 40 columns (a word longer than a row,
// such as a file's path, goes on in the next) and scrolls the store by
// the lines it adds. While a command is awaited it goes above the prompt
// line, marked with ">", and the prompt line stays as it was; a text without
// a newline (such as "Error: Can't access object 9.") gets its own line
// there too, or the prompt line put back would cover it.
void append_to_store(std::string_view text) {
    line_list& lines = console().lines;
    const std::string current = lines.back();
    std::string content = rec().waiting ? ">" : current;
    content += text;
    if (rec().waiting && content.back() != '\n') content += '\n';
    int width = COLUMNS;
    line_list wrapped(1);
    append_lines(wrapped, wrap_text(content, width), COLUMNS);
    lines.back() = std::move(wrapped.front());
    for (size_t i = 1; i < wrapped.size(); ++i) {
        lines.push_back(std::move(wrapped[i]));
        lines.pop_front();
    }
    console().first_line = CONSOLE_BOTTOM;
    if (rec().waiting) lines.back() = current;
    if (console_height() <= 0) return;
    console_redraw(wrapped.size() > 1 ? VISIBLE_ROWS : 1);
    flush_screen();
}

// True when this text is the first to push old lines out of the history.
bool append_to_history(const char* text) {
    append_lines(console().history, text);
    console().history_changed = true;
    if (console().history.size() <= CONSOLE_HISTORY_LINES + 1) return false;
    while (console().history.size() > CONSOLE_HISTORY_LINES + 1) console().history.pop_front();
    const bool first = !console().history_dropped;
    console().history_dropped = true;
    return first;
}

void write_out(const char* text) {
    append_to_log(text);
    if (!console().ready) {
        std::fputs(text, stderr);
        return;
    }
    append_to_store(text);
}

// To the history and the log, and to the store when shown is set (a typed
// command is there already).
void print_text(const char* text, bool shown) {
    const bool first_dropped = append_to_history(text);
    if (shown) write_out(text);
    else append_to_log(text);
    if (!first_dropped) return;
    const size_t length = std::strlen(text);
    if (length > 0 && text[length - 1] != '\n') write_out("\n");  // the notice gets a line of its own
    write_out(HISTORY_FULL);
}

void scroll_to(int first_line) {
    console().first_line = std::clamp(first_line, 0, CONSOLE_BOTTOM);
    console_redraw(VISIBLE_ROWS);
}

void set_open(bool open) {
    console().open = open;
    if (open) console_redraw(VISIBLE_ROWS);
}

// The prompt and the typed command are on the current line already; the
// history and the log get them as the line ends, so what the game printed
// while the prompt waited stands before them there.
void run_command_line() {
    rec().waiting = false;
    const std::string line = console().input;
    console().input.clear();
    print_text((PROMPT + line).c_str(), false);
    console_print("\n");
    if ((eval_console_line(line) & 0xFF) != 0) console_print("What? Where?\n");
    console_prompt();
}

void erase_last_character() {
    if (console().input.empty()) return;
    std::string& current = console().lines.back();
    if (!current.empty()) current.pop_back();
    draw_cells(" ", int(console().input.size()) + 1);
    console().input.pop_back();
}

void type_character(int key) {
    if (int(console().input.size()) >= CONSOLE_INPUT_MAX) return;
    console().input += char(key);
    console().lines.back() += char(key);
    draw_cells(std::string(1, char(key)), int(console().input.size()));
}

bool scrolls(int key) { return key == KEY_PGUP || key == KEY_PGDN || key == KEY_HOME || key == KEY_END; }

// The keys of an open console that has the focus; all of them are taken.
void focused_key(int key) {
    if (key == KEY_MOUSE_LEFT) return;
    if (key != 0) {
        rec().timer = -1;
        if (key != KEY_ENTER && !scrolls(key) && console().first_line != CONSOLE_BOTTOM) scroll_to(CONSOLE_BOTTOM);
    }
    const bool shown = console_height() > 0;
    switch (key) {
    case KEY_ENTER: run_command_line(); break;
    case KEY_BACKSPACE: erase_last_character(); break;
    case KEY_CONSOLE: set_open(!console().open); break;
    case KEY_FOCUS:
        if (shown) console().focus = !console().focus;
        break;
    case KEY_PGUP:
        if (shown) scroll_to(console().first_line - PAGE_LINES);
        break;
    case KEY_PGDN:
        if (shown) scroll_to(console().first_line + PAGE_LINES);
        break;
    case KEY_HOME:
        if (shown) scroll_to(0);
        break;
    case KEY_END:
        if (shown) scroll_to(CONSOLE_BOTTOM);
        break;
    default:
        if (key >= 0x20 && key <= 0x7F) type_character(key);
        break;
    }
    flush_screen();
}

// The console that was open when the game started, on its way out.
bool closing_by_itself() { return state.run_state >= 2 && rec().timer > 0; }

void slide() {
    const int old_height = console_height();
    if (console().open) {
        set_console_height(std::min(console_height() + SLIDE_STEP, FULL_HEIGHT));
    } else {
        rec().timer = -1;
        set_console_height(std::max(console_height() - SLIDE_STEP, 0));
    }
    if (console_height() != old_height) refresh_rect(0, 0, FRAME_WIDTH - 1, std::max(old_height, console_height()));
}

void draw_cursor() {
    console().blink = (console().blink + 1) % BLINK_TICKS;
    if (console_height() <= 0 || console().first_line != CONSOLE_BOTTOM) return;
    const uint8_t glyph = !console().focus                  ? GLYPH_HOLLOW_SQUARE
                          : console().blink < BLINK_TICKS / 2 ? GLYPH_FILLED_SQUARE
                                                            : GLYPH_BLANK;
    const char cursor[] = {char(glyph), ' '};
    draw_cells(std::string_view(cursor, 2), int(console().input.size()) + 1);
}

// A break or a watch stopped the game: the console opens, keys and all, and
// stays until the player closes it.
void show_for_stop() {
    rec().timer = -1;
    console().focus = true;
    if (!console().open) set_open(true);
}

}  // namespace

void attach_console() {
    set_log_sink([](const char* text) { print_text(text, true); });
    set_wait_console({console_key, console_tick, console_for_chooser});
    set_debugger_prompt({console_prompt, console_end_wait, show_for_stop});
}

void start_console() {
    console().open = true;
    console().focus = true;
    console().input.clear();
    console().first_line = CONSOLE_BOTTOM;
    set_console_height(FULL_HEIGHT);
    console().ready = true;
}

void hide_console() {
    console().open = false;
    rec().timer = -1;
    set_console_height(0);
}

void console_for_chooser(bool on) {
    rec().chooser_shown = on;
    if (on) hide_console();
}

bool open_console_log(const std::string& path) {
    rec().log_file.reset();
    if (path.empty()) return true;
    rec().log_file.emplace();
    if (rec().log_file->open_in_place(path)) return true;
    note_failure(rec().log_file->error());
    return false;
}

bool close_console_log() {
    if (!rec().log_file) return true;
    const bool written = rec().log_file->is_open() ? rec().log_file->commit() : rec().log_file->error().empty();
    if (!written) note_failure(rec().log_file->error());
    return written;
}

// Until the console has started, it takes no key and has nothing to show.
bool console_key(int key) {
    if (!console().ready) return false;
    if (key == KEY_MOUSE_RIGHT) key = KEY_CONSOLE;
    if ((closing_by_itself() || rec().chooser_shown) && key != KEY_CONSOLE) return false;
    if (!console().open) {
        if (key != KEY_CONSOLE) return false;
        set_open(true);
        return true;
    }
    if (!console().focus) {
        if (key == KEY_FOCUS) console().focus = true;
        else if (key == KEY_CONSOLE) console().open = false;
        else return false;
        return true;
    }
    focused_key(key);
    return true;
}

void console_tick() {
    if (!console().ready) return;
    if (state.run_state <= 1 && !rec().chooser_shown) {
        console().open = true;
        rec().timer = NO_GAME_TIMER;
    }
    if (rec().timer > 0) --rec().timer;
    if (rec().timer == 0) {
        console().open = false;
        rec().timer = -1;
    }
    slide();
    draw_cursor();
    flush_screen();
}

// A prompt already waiting stays the one line it is.
void console_end_wait() { rec().waiting = false; }

void close_console_after(int ticks) { rec().timer = ticks; }

void console_prompt() {
    if (console().ready && !rec().waiting) append_to_store(PROMPT);
    rec().waiting = true;
}

void console_redraw(int n) {
    n = std::clamp(n, 0, TEXT_ROWS);
    clear_console_layer(LINE_HEIGHT * (TEXT_ROWS - n));
    for (int r = TEXT_ROWS - n; r < TEXT_ROWS; ++r) {
        const std::string_view line = console().lines[size_t(console().first_line + r)];
        put_console_text(line.substr(0, COLUMNS), 0, r, COLUMNS, TEXT_COLOUR, TRANSPARENT);
    }
    refresh_rect(0, std::max(0, console_height() - LINE_HEIGHT * n), FRAME_WIDTH - 1, console_height());
}

bool console_open() { return console().open; }
bool console_focused() { return console().focus; }
int console_first_line() { return console().first_line; }
const std::string& console_input() { return console().input; }

std::vector<std::string> console_lines() {
    return std::vector<std::string>(console().lines.begin(), console().lines.end());
}

const std::string& console_history() {
    if (!console().history_changed) return console().history_text;
    console().history_changed = false;
    console().history_text = console().history_dropped ? HISTORY_FULL : "";
    for (size_t i = 0; i + 1 < console().history.size(); ++i) console().history_text += console().history[i] + '\n';
    console().history_text += console().history.back();
    return console().history_text;
}

}  // namespace korvel
