/*
 * Carries out the script commands for message windows, text on the screen, screen modes, game
 * strings and the typed line. Handlers turn message numbers into text, check string numbers and
 * colours, then pass the result to the drawing, window or parser code. Text colours, screen rows
 * and the graphics mode live in the shared game state, so one command sets what later ones draw
 * with. A bad string number is reported on the console and the command is dropped, while a bad
 * colour is reduced to one that exists.
 */
#include "logic/actions_text.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/game_state.h"
#include "core/log.h"
#include "core/options.h"
#include "graphics/colours.h"
#include "graphics/screen.h"
#include "graphics/text.h"
#include "input/input_mode.h"
#include "logic/executor.h"
#include "objects/sprites.h"
#include "resources/parser.h"
#include "ui/input_line.h"
#include "ui/message_window.h"
#include "ui/screen_shake.h"

namespace korvel {

namespace {

constexpr int CELL = 8;
constexpr int SCREEN_COLUMNS = 40;
constexpr int LAST_COLOUR = 15;

// The print commands show message 1 for message 0.
void print_numbered(const char* command, int m, int row, int column, int width) {
    // No text means nothing is shown. print and print.v name no place and pass 0 for row, column
    // and width.
    if (const char* text = current_message_for(command, m == 0 ? 1 : m)) print_message(text, row, column, width);
}

// Takes the row first, as the commands do, while put_text_at wants the column first. Message 0 is
// not turned into 1 here, unlike in print_numbered.
void display_numbered(const char* command, int row, int column, int m) {
    if (const char* text = current_message_for(command, m))
        put_text_at(text, column, 0, row, SCREEN_COLUMNS, state.text_fg, state.text_bg);
}

// The screen has 16 colours; a larger number keeps its low four bits.
int screen_colour(const char* command, int colour) {
    if (colour <= LAST_COLOUR) return colour;
    console_print("%s: colour %d is not one of 0..15; %d is used\n", command, colour, colour & LAST_COLOUR);
    // For example, 18 is 10010 in binary and leaves 2.
    return colour & LAST_COLOUR;
}

// Must be asked before store_string or any direct use of state.strings, as those index the array
// without a check of their own.
bool string_exists(const char* command, int s) {
    if (s < STRING_COUNT) return true;
    console_print("%s: no game string %d\n", command, s);
    return false;
}

void store_string(int s, const std::string& text) {
    auto& target = state.strings[size_t(s)];
    // The whole string is blanked first, so a shorter text leaves no tail of the old one behind.
    // Text beyond STRING_LENGTH is cut off.
    target.fill('\0');
    std::copy_n(text.begin(), std::min(text.size(), size_t(STRING_LENGTH)), target.begin());
}

}  // namespace

// Message windows and text on the screen.

void act_print(const uint8_t* a) { print_numbered("print", a[0], 0, 0, 0); }
void act_print_v(const uint8_t* a) { print_numbered("print.v", get_var(a[0]), 0, 0, 0); }
void act_print_at(const uint8_t* a) { print_numbered("print.at", a[0], a[1], a[2], a[3]); }
void act_print_at_v(const uint8_t* a) { print_numbered("print.at.v", get_var(a[0]), a[1], a[2], a[3]); }
void act_display(const uint8_t* a) { display_numbered("display", a[0], a[1], a[2]); }

void act_display_v(const uint8_t* a) {
    display_numbered("display.v", get_var(a[0]), get_var(a[1]), get_var(a[2]));
}

void act_clear_lines(const uint8_t* a) {
    clear_lines(a[0], a[1], screen_colour("clear.lines", a[2]));
    refresh_lines(a[0], a[1]);
}

// The arguments are row1, column1, row2, column2 in character cells, and the far cell is included
// to its last pixel. Rows 2 to 3 and columns 5 to 10 become x 40 to 87 and y 16 to 31. Corners
// past the frame are pulled back to its last pixel.
void act_clear_text_rect(const uint8_t* a) {
    const int x1 = std::min(CELL * a[1], FRAME_WIDTH - 1);
    const int y1 = std::min(CELL * a[0], FRAME_HEIGHT - 1);
    const int x2 = std::min(CELL * a[3] + CELL - 1, FRAME_WIDTH - 1);
    const int y2 = std::min(CELL * a[2] + CELL - 1, FRAME_HEIGHT - 1);
    fill_rect(x1, y1, x2, y2, a[4] == 0 ? BLACK : WHITE);
    refresh_rect(x1, y1, x2, y2);
}

void act_close_window(const uint8_t*) { close_message(); }
void act_open_dialogue(const uint8_t*) { state.dialogue_open = 1; }
void act_close_dialogue(const uint8_t*) { state.dialogue_open = 0; }

void act_set_text_attribute(const uint8_t* a) {
    state.text_fg = screen_colour("set.text.attribute", a[0]);
    state.text_bg = screen_colour("set.text.attribute", a[1]);
}

// Falls back to an underscore when the message does not exist.
void act_set_cursor_char(const uint8_t* a) {
    const char* text = current_message(a[0]);
    state.cursor_char = text != nullptr ? uint8_t(text[0]) : uint8_t('_');
}

// The screen.

// A coloured text screen uses the bright half of the colours.
void act_text_screen(const uint8_t*) {
    state.graphics_mode = 0;
    // The change is kept in the state, so text written afterwards has the same background as the
    // cleared screen.
    if (state.text_bg != BLACK) state.text_bg |= BRIGHT_BIT;
    clear_screen(state.text_bg);
}

void act_graphics(const uint8_t*) {
    // In graphics mode already, the command must not blank the picture, so it stops here.
    // Otherwise the clearing wipes everything, and both the game area and the status line have to
    // be shown again.
    if (state.graphics_mode != 0) return;
    state.graphics_mode = 1;
    clear_screen(BLACK);
    show_game_area();
    draw_status_line();
}

// Only stores the three rows; nothing on the screen moves until something is drawn again.
void act_configure_screen(const uint8_t* a) {
    state.play_area_row = a[0];
    state.input_row = a[1];
    state.status_row = a[2];
}

void act_status_line_on(const uint8_t*) {
    state.status_line_on = 1;
    draw_status_line();
}

void act_status_line_off(const uint8_t*) {
    // The state changes before the call, so that draw_status_line works from the new setting; it
    // is called for hiding as well as for showing.
    state.status_line_on = 0;
    draw_status_line();
}

void act_shake_screen(const uint8_t* a) { shake_screen(a[0]); }

void act_toggle_monitor(const uint8_t*) {
    console_print("toggle.monitor\n");
    options.hires_mode = !options.hires_mode;
    // The picture is shown in the new mode while the sprites are off the buffers, and they go back
    // on afterwards.
    erase_all_sprites();
    show_game_area();
    draw_all_sprites();
}

// Strings and input.

void act_set_string(const uint8_t* a) {
    if (!string_exists("set.string", a[0])) return;
    // When the message is missing, the string keeps its old contents.
    if (const char* text = current_message_for("set.string", a[1])) store_string(a[0], text);
}

void act_word_to_string(const uint8_t* a) {
    if (!string_exists("word.to.string", a[0])) return;
    // Words count from 0, so MAX_PARSED_WORDS itself is already out of range.
    if (a[1] >= MAX_PARSED_WORDS) {
        console_print("word.to.string: no parsed word %d\n", a[1]);
        return;
    }
    store_string(a[0], state.parsed_words[a[1]].text);
}

// The parser cuts the text it reads into words: it gets a copy.
void act_parse(const uint8_t* a) {
    if (!string_exists("parse", a[0])) return;
    const auto& s = state.strings[a[0]];
    // strnlen stops at the end of the array, so a string that fills it completely needs no
    // terminator. Formatting comes before punctuation is blanked, so punctuation brought in by the
    // formatting is blanked too.
    std::string text = blank_punctuation(format_text(std::string_view(s.data(), strnlen(s.data(), s.size()))));
    parse_input(text.data());
}

void act_accept_input(const uint8_t*) { set_input_mode(input_normal); }
void act_prevent_input(const uint8_t*) { set_input_mode(input_none); }

void act_echo_line(const uint8_t*) {
    std::memcpy(state.input_text, state.last_input, sizeof state.input_text);
    // The terminator is forced in before strlen runs, which bounds the length to INPUT_LENGTH
    // whatever was copied.
    state.input_text[INPUT_LENGTH] = '\0';
    state.input_len = int32_t(std::strlen(state.input_text));
    // Marks the line as not drawn, as the text on the screen no longer matches the buffer.
    state.input_line_drawn = 0;
}

void act_cancel_line(const uint8_t*) { cancel_input_line(); }

}  // namespace korvel
