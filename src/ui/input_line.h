// The command input line and the string entries of get.string and get.num.
#pragma once

namespace korvel {

// The key goes to the input line (input_normal): a character is typed,
// Backspace takes one back, Enter parses the line.
void edit_input_line(int key);
// The key goes to the string entry (input_get_string).
void edit_entry(int key);
// Draws the prompt, the typed text and the cursor on the input row, when
// the line has the input.
void draw_input_line();

// Starts an entry after column col of the text row: up to max characters
// (at most 40), stored on Enter into target, a buffer of 41 characters (or
// dropped when target is null).
void start_entry(int col, int row, int max, char* target);

// Drops the typed text. A line on the screen is drawn again at once, empty
// behind its prompt; otherwise the next cycle that shows the line draws it.
void cancel_input_line();

}  // namespace korvel
