/*
 * Edits two kinds of one-line text key by key: the command line kept in the game state, and a
 * string entry kept in the context. A typed or deleted character changes the buffer, its length
 * and the cells on screen together, so the three stay in step. Enter hands the command line to the
 * parser, or copies the entry to its caller's buffer and returns the input to normal mode.
 * start_entry must set position, limit and target before edit_entry receives keys.
 */
#include "ui/input_line.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/context.h"
#include "core/game_state.h"
#include "core/reserved.h"
#include "graphics/screen.h"
#include "graphics/text.h"
#include "input/input_mode.h"
#include "input/keys.h"
#include "resources/parser.h"

namespace korvel {

namespace {

entry_state& entry() { return ctx().input.holder.entry; }

// input_text holds 40 characters with its terminator; the line keeps 39.
constexpr int LINE_CAPACITY = INPUT_LENGTH - 1;


bool printable(int key) { return key >= 32 && key <= 127; }

void put_line_char(int column, int row, int code) {
    put_cell_char(column, row, uint8_t(code), state.text_fg, state.text_bg);
}

// Punctuation made blanks, leading blanks dropped, runs of blanks made one,
// capitals made small.
std::string parse_text(const char* typed) {
    std::string text;
    for (const char c : blank_punctuation(typed)) {
        // A blank is kept only after a non-blank, so "  Look   AT" becomes "look at". One trailing
        // blank can remain.
        if (c == ' ' && (text.empty() || text.back() == ' ')) continue;
        text += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    return text;
}

void enter_line() {
    state.pending_key = 0;
    std::string text = parse_text(state.input_text);
    if (!text.empty()) {
        // The line is remembered as typed, while the parser gets the reduced copy. A line of
        // blanks or punctuation alone leaves last_input as it was.
        std::memcpy(state.last_input, state.input_text, sizeof state.last_input);
        parse_input(text.data());
    }
    state.input_line_drawn = 0;
    state.input_len = 0;
    std::memset(state.input_text, 0, sizeof state.input_text);
    clear_lines(state.input_row, state.input_row + 1, state.text_bg);
    refresh_lines(state.input_row, state.input_row + 1);
}

void enter_entry() {
    state.input_line_drawn = 0;
    if (entry().entry_target != nullptr) {
        // Clearing STRING_LENGTH + 1 bytes first leaves a terminator behind the copied characters,
        // since entry_len stays at or below STRING_LENGTH. The target must still exist when Enter
        // arrives.
        std::memset(entry().entry_target, 0, STRING_LENGTH + 1);
        std::memcpy(entry().entry_target, entry().entry_text, size_t(entry().entry_len));
    }
    std::memset(entry().entry_text, 0, sizeof entry().entry_text);
    entry().entry_len = 0;
    state.input_mode = input_normal;
}

}  // namespace

void edit_input_line(int key) {
    set_var(VAR_UNKNOWN_WORD, 0);
    const int row = state.input_row;
    if (key == KEY_ENTER) {
        enter_line();
    } else if (key == KEY_ESCAPE) {
        set_input_mode(input_menu);
    } else if (key == KEY_BACKSPACE) {
        if (state.input_len == 0) return;
        // Column 0 holds the prompt, so character i stands at column i + 1 and the cursor at
        // input_len + 1. With three characters the cursor leaves column 4, and the new one covers
        // the deleted character at column 3.
        put_line_char(state.input_len + 1, row, ' ');
        state.input_text[--state.input_len] = '\0';
        put_line_char(state.input_len + 1, row, state.cursor_char);
    } else if (printable(key)) {
        // The limit variable is read for each character, so lowering it blocks further typing but
        // cuts nothing already typed.
        if (state.input_len >= get_var(VAR_INPUT_LENGTH) || state.input_len >= LINE_CAPACITY) return;
        state.input_text[state.input_len++] = char(key);
        state.input_text[state.input_len] = '\0';
        put_line_char(state.input_len, row, key);
        put_line_char(state.input_len + 1, row, state.cursor_char);
    } else {
        return;
    }
    flush_screen();
}

void start_entry(int col, int row, int max, char* target) {
    set_input_mode(input_get_string);
    entry().entry_col = col;
    entry().entry_row = row;
    entry().entry_max = std::clamp(max, 0, STRING_LENGTH);
    entry().entry_target = target;
}

void edit_entry(int key) {
    if ((key & 0xFF) == 0) return;
    if (key == KEY_ENTER) {
        enter_entry();
    } else if (key == KEY_ESCAPE) {
        set_input_mode(input_menu);
    } else if (key == KEY_BACKSPACE) {
        if (entry().entry_len > 0) {
            // The blank goes where the cursor stood, so it needs the length from before the
            // decrement. The shared cursor drawing below then covers the deleted character.
            put_line_char(entry().entry_col + 1 + entry().entry_len, entry().entry_row, ' ');
            entry().entry_text[--entry().entry_len] = '\0';
        }
    } else if (printable(key) && entry().entry_len < entry().entry_max && entry().entry_len < STRING_LENGTH) {
        entry().entry_text[entry().entry_len++] = char(key);
        put_line_char(entry().entry_col + entry().entry_len, entry().entry_row, key);
    }
    put_line_char(entry().entry_col + entry().entry_len + 1, entry().entry_row, state.cursor_char);
    flush_screen();
}

void cancel_input_line() {
    state.input_len = 0;
    std::memset(state.input_text, 0, sizeof state.input_text);
    // Clearing the flag takes the place of drawing here, as draw_input_line returns at once
    // outside input_normal.
    if (state.input_mode != input_normal) {
        state.input_line_drawn = 0;
        return;
    }
    clear_lines(state.input_row, state.input_row, state.text_bg);
    refresh_lines(state.input_row, state.input_row);
    draw_input_line();
    state.input_line_drawn = 1;
}

// The prompt is the first character of string 0; the cursor follows the text.
void draw_input_line() {
    if (state.input_mode != input_normal) return;
    const int row = state.input_row;
    // strnlen stops at the end of the array, so the view stays inside input_text even if no
    // terminator is found.
    const std::string_view typed(state.input_text, strnlen(state.input_text, sizeof state.input_text));
    put_text_at(state.strings[STRING_PROMPT].data(), 0, 0, row, 1, state.text_fg, state.text_bg);
    put_text_at(typed, 0, 1, row, INPUT_LENGTH - 1, state.text_fg, state.text_bg);
    put_text_at(std::string(1, char(state.cursor_char)), 0, state.input_len + 1, row, 1, state.text_fg,
                state.text_bg);
    flush_screen();
}

}  // namespace korvel
