// Text output on the 40x25 grid of 8x8 cells, the expansion of message
// texts and the status line (the message windows are ui/message_window.h).
//
// Every character stays inside the frame: text that would fall outside it
// is dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/printf_format.h"
#include "core/text_record.h"

namespace korvel {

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

// printf into at most 40 characters, black on white on the status row.
void print_status(const char* format, ...) KORVEL_PRINTF_FORMAT(1, 2);
void draw_status_line();
// Text rows top..bottom, full width: fill (no refresh), or refresh.
void clear_lines(int top, int bottom, int colour);
void refresh_lines(int top, int bottom);

// The status line's text while it is shown, for the headless state file.
std::optional<std::string> status_line_text();

// A game's start, the first or after a restart: no status line (nor a
// message window, start_game_windows).
void start_game_text();

}  // namespace korvel
