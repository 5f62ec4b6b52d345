// The console log: every diagnostic line of the program goes through
// console_print. The overlay that shows it comes with the console work.
#pragma once

#include <string>
#include <vector>

namespace korvel {

void console_print(const char* format, ...) __attribute__((format(printf, 1, 2)));

// From now on lines go to the console store instead of standard error.
void register_console_commands();
// Every console line is also written to this file ("" stops it). The file
// is emptied now and written as the lines come, so it can be followed while
// the game runs and keeps what came before a crash. False, with the cause
// noted (core/failure.h), when it cannot be opened; a line that cannot be
// written closes it and notes the cause.
bool open_console_log(const std::string& path);
// Closes the log file; false when a line or the close failed.
bool close_console_log();

bool console_key(int key);
void console_tick();
void console_prompt();

// The line store, oldest first; the last entry is the current line.
std::vector<std::string> console_lines();
// What was printed since the process state was last reset: at most the
// newest CONSOLE_HISTORY_LINES lines and the one being written. Once older
// ones are gone it begins with "console: history full, oldest lines
// dropped", which the console and the log show once when it happens. The
// log file keeps every line.
const std::string& console_history();
constexpr size_t CONSOLE_HISTORY_LINES = 4096;
// The store and the history break longer lines (a logic may print without
// a newline for ever).
constexpr size_t CONSOLE_LINE_MAX = 1024;

void reset_console_state();

}  // namespace korvel
