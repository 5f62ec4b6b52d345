// The debug console: once attached, every diagnostic line of the program
// (console_print, core/log.h) goes into its history, its store of 128 lines
// and the --log file. The store is shown in an overlay that slides down over the top of the screen,
// with a command line after the prompt "$" (console_commands.h runs it).
#pragma once

#include <string>
#include <vector>

#include "core/console_record.h"
#include "core/log.h"

namespace korvel {

// The console takes the lines of console_print from now on (before it has
// started they go to standard error as well as to its history), is offered
// every key of a wait and gives the debugger its prompt.
void attach_console();

// From now on lines go to the store instead of standard error; the console
// is open, focused, at its full height and shows the newest lines.
void start_console();
// Closes the console at once, without the slide: the screen and the keys
// are the game's (a test or a tool that drives a game by itself).
void hide_console();
// The folder chooser, shown before any game, is drawn with the console
// closed (on: closes it at once); then the console takes only the back-quote
// key, which opens and closes it over the chooser. Off: without a game the
// console is kept open again.
void console_for_chooser(bool on);
// Every console line is also written to this file ("" stops it). The file
// is emptied now and written as the lines come, so it can be followed while
// the game runs and keeps what came before a crash. False, with the cause
// noted (core/failure.h), when it cannot be opened; a line that cannot be
// written closes it and notes the cause.
bool open_console_log(const std::string& path);
// Closes the log file; false when a line or the close failed.
bool close_console_log();

// Offered every key before anything else sees it; true when the console
// took it. The back-quote key and the right button open and close the
// console, "~" moves the keys between the console and the game.
bool console_key(int key);
// Once per poll: slides the overlay, blinks the cursor, closes the console
// when its timer runs out (never while no game is loaded).
void console_tick();
// Prints "$" and waits for a command: output that comes meanwhile is shown
// above the prompt line, marked with ">".
void console_prompt();
// The debugger's wait is over: the prompt no longer waits for a command.
void console_end_wait();
// Redraws the lowest n text rows of the console (15: all that can show).
void console_redraw(int n);
// The console closes by itself after this many ticks (a game starting gives
// it 5); -1: not by itself. Until then a game's keys pass it by, so a key
// pressed at once reaches the game and the console still closes.
void close_console_after(int ticks);

bool console_open();
bool console_focused();
// The store entry shown in text row 0; CONSOLE_BOTTOM shows the newest lines.
int console_first_line();
// The command being typed, at most CONSOLE_INPUT_MAX characters.
const std::string& console_input();
constexpr int CONSOLE_INPUT_MAX = 37;

// The line store, oldest first; the last entry is the current line.
std::vector<std::string> console_lines();
// What was printed since the context was made afresh: at most the
// newest CONSOLE_HISTORY_LINES lines and the one being written. Once older
// ones are gone it begins with "console: history full, oldest lines
// dropped", which the console and the log show once when it happens. The
// log file keeps every line.
const std::string& console_history();
constexpr size_t CONSOLE_HISTORY_LINES = 4096;
// The store and the history break longer lines (a logic may print without
// a newline for ever).
constexpr size_t CONSOLE_LINE_MAX = 1024;

}  // namespace korvel
