// The command input line and the string entries of get.string and get.num.
#pragma once

namespace korvel {

// Starts an entry after column col of the text row: up to max characters
// (at most 40), stored on Enter into target, a buffer of 41 characters (or
// dropped when target is null).
void start_entry(int col, int row, int max, char* target);

// Drops the typed text. A line on the screen is drawn again at once, empty
// behind its prompt; otherwise the next cycle that shows the line draws it.
void cancel_input_line();

void reset_input_line_state();

}  // namespace korvel
