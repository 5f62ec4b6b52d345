// Message windows: the window a logic opens with print or display, the
// centred box that waits for Enter, Esc or a click, and the box with
// buttons. A window that would not fit the frame is moved (and its text cut
// to the lines that fit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// Opens the message window: row, column and width in cells; all three 0, or
// a negative row or column, centre it; width 0 (or negative, or above 39)
// means 32.
void open_window(std::string_view text, int row, int column, int width);
void close_window();
// Sprites off, window closed, sprites back; dialogue_open cleared.
void close_message();
// A centred window that waits for Enter, Esc or a click; returns that key.
int message_box(std::string_view text);
// A centred window with buttons under its text, width cells wide as
// open_window takes it; Tab moves the focus, Enter chooses, Esc gives -1, a
// click on a button chooses it.
int button_box(std::string_view text, const std::vector<std::string>& labels, int width = 0);
// A message window that waits for a key, or for the timeout in VAR_MESSAGE_TIME,
// or (with FLAG_LEAVE_WINDOW) stays open and returns 1 at once.
int print_message(std::string_view text, int row, int column, int width);

// What the headless state file reports: the open window's text, and the
// text of every window opened since the last reset, in order, as formatted
// and wrapped: the newest MESSAGE_HISTORY_ENTRIES of them, with the number
// of older ones dropped (the console says so once when it happens).
std::optional<std::string> window_text();
const std::deque<std::string>& message_history();
int64_t messages_dropped();
constexpr size_t MESSAGE_HISTORY_ENTRIES = 2048;

// A game's start, the first or after a restart: no message window; the
// texts shown so far stay in the history.
void start_game_windows();

}  // namespace korvel
