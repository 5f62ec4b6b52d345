// Text output on the 40x25 grid of 8x8 cells, the expansion of message
// texts, message windows with their waits, the button dialogs and the
// status line.
//
// Every window and every character stays inside the frame: text that would
// fall outside it is dropped, and a window that would not fit is moved (and
// its text cut to the lines that fit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/printf_format.h"

namespace korvel {

// Size of the expansion buffers of format_text, terminator included.
constexpr int MAX_LEN = 768;

enum put_text_mode : int {
    TEXT_FRAME = 0,          // into the frame, flushed at the end
    TEXT_CONSOLE = 1,        // into the console layer
    TEXT_FRAME_NO_FLUSH = 2, // into the frame, not flushed
};

// When set, the status line shows the debug position line.
int show_position();
void set_show_position(int on);

// Draws text from pixel (x + x_offset, y); later lines begin at x. Codes
// 4..31 end a line; a line also ends after width characters, and the last
// column of a line narrower than 40 stays blank. Width 1 draws the first
// character only. Text is not formatted here.
void put_text(int mode, std::string_view text, int x_offset, int x, int y, int width, int fg, int bg);
// The wrappers format the text first (except put_console_text).
void put_text_px(std::string_view text, int x_offset, int x, int y, int width, int fg, int bg);
void put_text_at(std::string_view text, int column_offset, int column, int row, int width, int fg, int bg);
// Console lines are 10 pixels apart.
void put_console_text(std::string_view text, int column, int console_line, int width, int fg, int bg);

// Expands the escapes (%v, %m, %g, %s, %w, %0) and drops backslashes, again
// and again while the result holds a "%". The result (at most MAX_LEN - 1
// characters) stays valid until the next call.
const char* format_text(std::string_view text);
// Breaks the text at spaces into lines of at most width characters (a text
// without spaces stays whole); width receives the longest line's length.
std::string wrap_text(std::string_view text, int& width);

// Opens the message window: row, column and width in cells; all three 0, or
// a negative row or column, centre it; width 0 (or negative, or above 39)
// means 32.
void open_window(std::string_view text, int row, int column, int width);
void close_window();
// Sprites off, window closed, sprites back; dialogue_open cleared.
void close_message();
// A centred window that waits for Enter, Esc or a click; returns that key.
int message_box(std::string_view text);
// A centred window with buttons under its text; Tab moves the focus, Enter
// chooses, Esc gives -1, a click on a button chooses it.
int button_box(std::string_view text, const std::vector<std::string>& labels);
// A message window that waits for a key, or for the timeout in VAR_MESSAGE_TIME,
// or (with FLAG_LEAVE_WINDOW) stays open and returns 1 at once.
int print_message(std::string_view text, int row, int column, int width);

// printf into at most 40 characters, black on white on the status row.
void print_status(const char* format, ...) KORVEL_PRINTF_FORMAT(1, 2);
void draw_status_line();
// Text rows top..bottom, full width: fill (no refresh), or refresh.
void clear_lines(int top, int bottom, int colour);
void refresh_lines(int top, int bottom);

// What the headless state file reports: the status line's text while it is
// shown, the open window's text, and the text of every window opened since
// the last reset, in order, as formatted and wrapped: the newest
// MESSAGE_HISTORY_ENTRIES of them, with the number of older ones dropped
// (the console says so once when it happens).
std::optional<std::string> status_line_text();
std::optional<std::string> window_text();
const std::deque<std::string>& message_history();
int64_t messages_dropped();
constexpr size_t MESSAGE_HISTORY_ENTRIES = 2048;

void reset_text_state();
// A game's start, the first or after a restart: no status line and no
// message window; the texts shown so far stay in the history.
void start_game_text();

}  // namespace korvel
