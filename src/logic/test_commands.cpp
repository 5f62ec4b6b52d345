/*
 * Evaluates the condition tests of the logic scripts. Each test gets a pointer to its argument
 * bytes and returns nonzero when it holds. The comparisons report the variables they read to
 * note_variable_test first, and the position tests share box_test. Most only read the game state,
 * but test_have_key uses up the pending key and test_said marks the input as matched, so their
 * order in a script matters.
 */
#include "logic/test_commands.h"

#include <cstring>

#include "core/anim_object.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/reserved.h"
#include "logic/conditions.h"
#include "logic/executor.h"
#include "resources/objects_file.h"
#include "ui/poll_step.h"

namespace korvel {

namespace {

// Which column of an object a box test compares with a box edge.
enum class column { left, center, right };

// An object at x 10 with width 7 has left 10, center 13 and right 16.
int column_x(const anim_object& o, column c) {
    switch (c) {
    case column::left: return o.x;
    case column::center: return o.x + o.width / 2;
    case column::right: return o.x + o.width - 1;
    }
    return o.x;
}

// Arguments o, x1, y1, x2, y2; the box is inclusive.
int box_test(const char* name, const uint8_t* a, column low, column high) {
    if (a[0] >= MAX_OBJECTS) {
        console_print("%s: no animated object %d\n", name, a[0]);
        return 0;
    }
    const anim_object& o = state.anim_objects[a[0]];
    // The low column is held against x1 and the high one against x2. For x 10, width 7 and a box
    // from 10 to 15, posn holds, but obj.in.box fails as column 16 lies outside.
    return a[1] <= column_x(o, low) && column_x(o, high) <= a[3] && a[2] <= o.y && o.y <= a[4];
}

}  // namespace

int test_equaln(const uint8_t* a) {
    note_variable_test(a[0]);
    return get_var(a[0]) == a[1];
}

int test_equalv(const uint8_t* a) {
    note_variable_test(a[0], a[1]);
    return get_var(a[0]) == get_var(a[1]);
}

int test_lessn(const uint8_t* a) {
    note_variable_test(a[0]);
    return get_var(a[0]) < a[1];
}

int test_lessv(const uint8_t* a) {
    note_variable_test(a[0], a[1]);
    return get_var(a[0]) < get_var(a[1]);
}

int test_greatern(const uint8_t* a) {
    note_variable_test(a[0]);
    return get_var(a[0]) > a[1];
}

int test_greaterv(const uint8_t* a) {
    note_variable_test(a[0], a[1]);
    return get_var(a[0]) > get_var(a[1]);
}

int test_isset(const uint8_t* a) { return get_flag(a[0]); }

// Indirect: the variable holds the number of the flag.
int test_issetv(const uint8_t* a) { return get_flag(get_var(a[0])); }

int test_has(const uint8_t* a) { return get_item_room(a[0]) == ITEM_CARRIED; }

int test_obj_in_room(const uint8_t* a) { return get_item_room(a[0]) == get_var(a[1]); }

int test_posn(const uint8_t* a) { return box_test("posn", a, column::left, column::left); }

int test_obj_in_box(const uint8_t* a) {
    return box_test("obj.in.box", a, column::left, column::right);
}

int test_center_posn(const uint8_t* a) {
    return box_test("center.posn", a, column::center, column::center);
}

int test_right_posn(const uint8_t* a) {
    return box_test("right.posn", a, column::right, column::right);
}

int test_controller(const uint8_t* a) {
    return state.key_map_ascii[a[0]].fired != 0 || state.key_map_scan[a[0]].fired != 0;
}

// A key seen by the poll step made here is kept for the next have.key.
int test_have_key(const uint8_t*) {
    const int key = state.pending_key;
    // Cleared at once, so one key answers one test.
    state.pending_key = 0;
    if (key == 0) {
        const int32_t mode = state.input_mode;
        // The poll step runs without an input mode, and the script's own mode is put back after
        // it.
        state.input_mode = input_none;
        poll_step();
        state.input_mode = mode;
        return 0;
    }
    // A key whose low byte is 0 is used up but doesn't count: 0x3B00 gives 0, 0x000D gives 1.
    return (key & 0xFF) != 0;
}

// a[0] is the number of pattern words, little-endian word numbers follow.
int test_said(const uint8_t* a) {
    // One input line matches at most one said until the matched flag is cleared.
    if (get_flag(FLAG_SAID_MATCHED) || !get_flag(FLAG_INPUT_PARSED)) return 0;
    const int m = a[0];
    auto pattern = [a](int k) { return uint16_t(a[1 + 2 * k] | (a[2 + 2 * k] << 8)); };
    int parsed = state.parsed_count < MAX_PARSED_WORDS ? state.parsed_count : MAX_PARSED_WORDS;
    int i = 0;
    int left = m;
    uint16_t last = 0;
    while (left > 0 && parsed > 0) {
        const uint16_t w = pattern(m - left);
        last = w;
        // Setting left to 1 makes this the last round, whatever input words remain.
        if (w == SAID_REST_OF_LINE) left = 1;
        else if (w != SAID_ANY_WORD && w != state.parsed_words[i].word_number) return 0;
        ++i;
        --left;
        --parsed;
    }
    // Surplus input fails unless the pattern ended with the rest-of-line word.
    if (parsed > 0 && last != SAID_REST_OF_LINE) return 0;
    // When the input runs out first, only a rest-of-line word may come next: a word and
    // rest-of-line match that word alone.
    if (left > 0 && pattern(m - left) != SAID_REST_OF_LINE) return 0;
    set_flag(FLAG_SAID_MATCHED, 1);
    return 1;
}

int test_compare_strings(const uint8_t* a) {
    if (a[0] >= STRING_COUNT || a[1] >= STRING_COUNT) {
        console_print("compare.strings: no string %d\n", a[0] >= STRING_COUNT ? a[0] : a[1]);
        return 0;
    }
    return std::strncmp(state.strings[a[0]].data(), state.strings[a[1]].data(), STRING_LENGTH + 1) == 0;
}

}  // namespace korvel
