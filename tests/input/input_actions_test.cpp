/*
 * Runs the script commands get.string, get.num, set.key and show.obj and checks what they leave in
 * the game state, on the screen and on the console. The fixture sets known input and text state,
 * queues the keys and then runs the commands as one script, which takes the keys while it waits.
 * The keys must therefore be queued before the script starts, and where a command waits they must
 * include one that ends the wait. The tables send many commands and typed texts down this same
 * path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_state.h"
#include "graphics/screen.h"
#include "graphics/text.h"
#include "graphics/text_cells.h"
#include "input/input_mode.h"
#include "input/keys.h"
#include "logic/logic_fixture.h"
#include "support/view_builder.h"
#include "ui/message_window.h"
#include "ui/poll_step.h"

namespace korvel {
namespace {

constexpr int FG = 15, BG = 0;

class InputActions : public logic_test {
protected:
    void SetUp() override {
        logic_test::SetUp();
        state.input_mode = input_normal;
        state.cursor_char = '_';
        state.text_fg = FG;
        state.text_bg = BG;
        // Colour 5 is neither FG nor BG, so a cell that later shows either of them must have been
        // drawn by the command.
        frame_buffer().fill(5);
    }
    // Runs the commands as logic 1 while the keys arrive one a tick.
    void run(const std::string& commands, const std::vector<int>& keys) {
        driver->keys_at_ticks.assign(keys.begin(), keys.end());
        // Variable 200 is set after the commands, so it shows that the script got past their
        // waits. Messages 1 and 2 are the prompts that the commands name by number.
        run_script(1, commands + " assignn 200 1 return message 1 \"Name: \" message 2 \"How many? \"");
        EXPECT_EQ(get_var(200), 1) << "the logic went on after the entry";
    }
    // Adds the Enter that ends an entry; without it the command would still be waiting when the
    // keys run out.
    static std::vector<int> keys_of(const std::string& text) {
        std::vector<int> keys(text.begin(), text.end());
        keys.push_back(KEY_ENTER);
        return keys;
    }
};

TEST_F(InputActions, GetStringStoresWhatWasTypedBehindThePrompt) {
    // Backspace takes back the 'o', and 0, KEY_UP and 0x4100 add no character, so the two 'b' keys
    // leave "bb". The arguments are string 2, message 1, row 5, column 3 and length 10.
    run("get.string 2 1 5 3 10", {'b', 'o', KEY_BACKSPACE, 0, 'b', KEY_UP, 0x4100, KEY_ENTER});
    EXPECT_STREQ(state.strings[2].data(), "bb");
    EXPECT_EQ(state.input_mode, input_normal);
    EXPECT_EQ(state.input_line_drawn, 0);
    EXPECT_TRUE(cell_shows(8 * 3, 8 * 5, 'N', FG, BG));
    // Enter empties the entry, so the cursor goes back to its first column
    EXPECT_TRUE(cell_shows(8 * 9, 8 * 5, '_', FG, BG));
    // The prompt takes columns 3 to 8, so "bb" stood in columns 9 and 10; the cursor has replaced
    // the first 'b' and the second is still on screen.
    EXPECT_TRUE(cell_shows(8 * 10, 8 * 5, 'b', FG, BG));
}

struct entry_case {
    const char* command;
    std::string typed;
    int string_number;
    std::string stored;
    const char* console;  // "" when nothing is reported
};

class GetStringEntry : public InputActions, public ::testing::WithParamInterface<entry_case> {};

TEST_P(GetStringEntry, KeepsTheEntryInsideItsLimits) {
    const entry_case& c = GetParam();
    run(c.command, keys_of(c.typed));
    EXPECT_STREQ(state.strings[size_t(c.string_number)].data(), c.stored.c_str()) << c.command;
    // An empty text skips the check; it does not demand a silent console.
    if (*c.console != '\0') {
        EXPECT_TRUE(console_has(c.console)) << console_history();
    }
}

// The last row names a string that does not exist, so it looks at string 0 instead, which must
// still be empty.
INSTANTIATE_TEST_SUITE_P(
    Table, GetStringEntry,
    ::testing::Values(entry_case{"get.string 3 1 5 0 3", "abcdef", 3, "abc", ""},
                      entry_case{"get.string 3 1 5 0 0", "abc", 3, "", ""},
                      entry_case{"get.string 4 1 5 0 99", std::string(50, 'x'), 4, std::string(40, 'x'),
                                 "get.string: length 99 is cut to 40"},
                      entry_case{"get.string 5 1 60 2 8", "row", 5, "row", "get.string: row 60 is off the screen"},
                      entry_case{"get.string 6 1 5 90 8", "col", 6, "col",
                                 "get.string: column 90 is off the screen"},
                      entry_case{"get.string 7 9 5 2 8", "bare", 7, "bare", "get.string: logic 1 has no message 9"},
                      entry_case{"get.string 30 1 5 2 8", "lost", 0, "", "get.string: no game string 30"}));

TEST_F(InputActions, EscapeEndsTheWaitAndTheEntryGoesOnAfterTheMenu) {
    // Escape opens the menu and lets the script finish with the entry still open. Once the mode is
    // restored no script is waiting, so each poll_step call takes one key: 'b' joins the 'a' typed
    // earlier, then Enter stores "ab".
    run("get.string 2 1 5 3 10", {'a', KEY_ESCAPE});
    EXPECT_EQ(state.input_mode, input_menu);
    restore_input_mode();
    EXPECT_EQ(state.input_mode, input_get_string);
    driver->keys = {'b', KEY_ENTER};
    poll_step();
    poll_step();
    EXPECT_STREQ(state.strings[2].data(), "ab");
    EXPECT_EQ(state.input_mode, input_normal);
}

struct number_case {
    std::string typed;
    int value;
};

class GetNum : public InputActions, public ::testing::WithParamInterface<number_case> {};

TEST_P(GetNum, StoresTheLowEightBitsOfTheNumberTyped) {
    // Starts at 99, a value no table row expects, so the rows that expect 0 prove that a 0 was
    // stored.
    set_var(40, 99);
    run("get.num 2 40", keys_of(GetParam().typed));
    EXPECT_EQ(get_var(40), GetParam().value) << GetParam().typed;
    EXPECT_EQ(state.input_mode, input_normal);
    // The prompt row, 22, must be blank again across all 40 columns after the entry.
    for (int column = 0; column < 40; ++column) EXPECT_TRUE(cell_is(8 * column, 8 * 22, BG)) << column;
}

// 300 is stored as 300 - 256 = 44, and -1 as 255. "1234" gives 123 because the entry takes three
// characters; the whole number would have left 210.
INSTANTIATE_TEST_SUITE_P(Table, GetNum,
                         ::testing::Values(number_case{"123", 123}, number_case{"300", 44}, number_case{"7", 7},
                                           number_case{" 42", 42}, number_case{"-1", 255}, number_case{"+5", 5},
                                           number_case{"12x", 12}, number_case{"abc", 0}, number_case{"", 0},
                                           number_case{"1234", 123}));

TEST_F(InputActions, GetNumKeepsItsTextBetweenCalls) {
    run("get.num 2 40", keys_of("9"));
    // Nothing is typed before Escape, so the 9 stored in variable 41 can only come from the text
    // left by the first call.
    run("get.num 2 41", {KEY_ESCAPE});
    EXPECT_EQ(get_var(41), 9);
}

struct key_case {
    const char* command;
    bool ascii;   // which map entry 5 changes
    int code;
    bool changed;
};

class SetKey : public InputActions, public ::testing::WithParamInterface<key_case> {};

TEST_P(SetKey, BindsOneMapEntryAndClearsItsFiredFlag) {
    const key_case& c = GetParam();
    // Both entries start as fired, with different codes, so a change to either map shows and an
    // untouched entry keeps its 7 or 8.
    state.key_map_ascii[5] = {1, 7};
    state.key_map_scan[5] = {1, 8};
    run(c.command, {});
    const controller_key& changed = c.ascii ? state.key_map_ascii[5] : state.key_map_scan[5];
    const controller_key& other = c.ascii ? state.key_map_scan[5] : state.key_map_ascii[5];
    EXPECT_EQ(changed.code, c.changed ? c.code : (c.ascii ? 7 : 8)) << c.command;
    EXPECT_EQ(changed.fired, c.changed ? 0 : 1) << c.command;
    EXPECT_EQ(other.fired, 1) << c.command;
}

// With both codes 0 the scan entry is the one set, to 0; with both nonzero neither entry changes.
INSTANTIATE_TEST_SUITE_P(Table, SetKey,
                         ::testing::Values(key_case{"set.key 65 0 5", true, 65, true},
                                           key_case{"set.key 0 59 5", false, 59, true},
                                           key_case{"set.key 0 0 5", false, 0, true},
                                           key_case{"set.key 65 59 5", true, 65, false}));

TEST_F(InputActions, SetKeyWithBothCodesSaysSo) {
    run("set.key 65 59 5", {});
    EXPECT_TRUE(console_has("set.key: both a character (65) and a scan code (59) for controller 5")) << console_history();
}

TEST_F(InputActions, ShowObjShowsTheViewsDescription) {
    ASSERT_EQ(test::install_view(8, test::build_view({{test::pixel_cel({"12", "34"}, 0)}, {{0}}, "A small box."})),
              0);
    state.picture_shown = 1;
    set_var(30, 8);
    // Each Enter closes one window. show.obj.v takes the view number from variable 30, set to 8
    // above, so both commands show the same description.
    run("show.obj 8 show.obj.v 30", {KEY_ENTER, 0, KEY_ENTER});
    ASSERT_EQ(message_history().size(), 2u);
    EXPECT_EQ(message_history()[0], "A small box.");
    EXPECT_EQ(message_history()[1], "A small box.");
    EXPECT_EQ(state.window_on, 0);
}

}  // namespace
}  // namespace korvel
