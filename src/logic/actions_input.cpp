/*
 * Handles the commands that let the player type a string or a number, bind keys to controllers and
 * look at an object. Both entries go through run_entry, which switches the input mode and polls
 * until the mode has changed again, so the handler resumes only when the entry is over. get.string
 * offers a game string as the target, while get.num uses a shared buffer and turns its text into a
 * byte.
 */
#include "logic/actions_input.h"

#include <algorithm>
#include <cstring>

#include "core/context.h"
#include "core/game_state.h"
#include "core/log.h"
#include "graphics/screen.h"
#include "graphics/text.h"
#include "input/input_mode.h"
#include "logic/executor.h"
#include "logic/logic.h"
#include "objects/sprites.h"
#include "ui/input_line.h"
#include "ui/inventory.h"
#include "ui/poll_step.h"

namespace korvel {

namespace {

constexpr int SCREEN_COLUMNS = 40;
constexpr int SCREEN_ROWS = 25;
constexpr int NUMBER_ROW = 22;
constexpr int NUMBER_DIGITS = 3;

const char* prompt_for(const char* command, int m) {
    const char* text = current_message(m);
    if (text == nullptr)
        console_print("%s: logic %d has no message %d; the entry has no prompt\n", command, state.current_logic, m);
    return text;
}

// A position off the screen is moved onto its last row or column.
int on_screen(const char* command, const char* what, int value, int limit) {
    // The values come from argument bytes, so only the upper end needs a check: row 30 with 25
    // rows gives 24.
    if (value < limit) return value;
    console_print("%s: %s %d is off the screen; %d is used\n", command, what, value, limit - 1);
    return limit - 1;
}

// Shows the prompt, starts the entry behind it and polls until it ends.
// A missing prompt still gives an entry, at the position itself.
void run_entry(const char* command, int m, int col, int row, int max, char* target) {
    set_input_mode(input_get_string);
    const char* prompt = prompt_for(command, m);
    const int length = prompt != nullptr ? int(std::strlen(prompt)) : 0;
    if (prompt != nullptr)
        put_text_at(prompt, 0, col, row, std::min(length, SCREEN_COLUMNS), state.text_fg, state.text_bg);
    // start_entry gets the column of the last prompt character and the cursor goes one further: a
    // prompt of 5 characters at column 2 gives 6 and 7. Without a prompt at column 0 it gets -1.
    start_entry(col + length - 1, row, max, target);
    put_cell_char(col + length, row, state.cursor_char, state.text_fg, state.text_bg);
    flush_screen();
    while (state.input_mode == input_get_string) poll_step();
}

// Blanks, an optional sign, then decimal digits; 0 without digits.
int leading_number(const char* text) {
    while (*text == ' ') ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    unsigned value = 0;
    // Cut to 16 bits at each digit and to a byte at the end: "300" gives 44 and "-1" gives 255.
    for (; *text >= '0' && *text <= '9'; ++text) value = (value * 10 + unsigned(*text - '0')) & 0xFFFF;
    return int((negative ? 0u - value : value) & 0xFF);
}

}  // namespace

void act_get_string(const uint8_t* a) {
    const int s = a[0];
    char* target = nullptr;
    if (s < STRING_COUNT) target = state.strings[size_t(s)].data();
    else console_print("get.string: no game string %d; the text is dropped\n", s);
    const int row = on_screen("get.string", "row", a[2], SCREEN_ROWS);
    const int col = on_screen("get.string", "column", a[3], SCREEN_COLUMNS);
    if (a[4] > STRING_LENGTH) console_print("get.string: length %d is cut to %d\n", a[4], STRING_LENGTH);
    run_entry("get.string", a[1], col, row, a[4], target);
}

void act_get_num(const uint8_t* a) {
    run_entry("get.num", a[0], 0, NUMBER_ROW, NUMBER_DIGITS, ctx().input.number_text);
    set_var(a[1], leading_number(ctx().input.number_text));
    clear_lines(NUMBER_ROW, NUMBER_ROW, state.text_bg);
    refresh_lines(NUMBER_ROW, NUMBER_ROW);
}

void act_set_key(const uint8_t* a) {
    const int ascii = a[0], scan = a[1];
    const size_t n = a[2];
    if (ascii != 0 && scan != 0) {
        console_print("set.key: both a character (%d) and a scan code (%d) for controller %zu; nothing bound\n",
                      ascii, scan, n);
    } else if (ascii != 0) {
        // Binding replaces the entry in one map and leaves the other alone, so two commands can
        // give a controller both a character and a scan code.
        state.key_map_ascii[n] = controller_key{0, uint16_t(ascii)};
    } else {
        // Two zero bytes end up here as well and store code 0.
        state.key_map_scan[n] = controller_key{0, uint16_t(scan)};
    }
}

void act_show_obj(const uint8_t* a) { show_object_view(a[0]); }
void act_show_obj_v(const uint8_t* a) { show_object_view(get_var(a[0])); }

}  // namespace korvel
