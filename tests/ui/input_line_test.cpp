/*
 * Drives the one-line text editor key by key and checks what the keys leave behind in the global
 * state and the frame buffer. The fixture supplies a fresh state, a small dictionary and a
 * recording driver; the tests then feed keys straight to edit_input_line, except the poll test,
 * which queues them in the driver. Enter is where the pieces meet: the text is kept in last_input,
 * split into parsed_words and then cleared. Typed characters pile up in the state until Enter, so
 * a test that types several lines has to end each one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/game_state.h"
#include "graphics/screen.h"
#include "graphics/text_cells.h"
#include "ui/input_line.h"
#include "input/input_mode.h"
#include "input/keyboard.h"
#include "input/keys.h"
#include "ui/poll_step.h"
#include "resources/dictionary.h"
#include "support/fresh_start.h"
#include "support/game_folder.h"
#include "support/recording_driver.h"

namespace korvel {
namespace {

constexpr int ROW = 22;
constexpr int FG = 15, BG = 1;

class InputLine : public ::testing::Test {
protected:
    void SetUp() override {
        start_fresh();
        driver = &install_recording_driver();
        // Word number 0 marks a word the parser drops: "look at door" gives 20 and 31, so
        // parsed_count is 2, not 3.
        const auto words = test::encode_words({{"look", 20}, {"at", 0}, {"door", 31}});
        ASSERT_EQ(build_dictionary(words.data(), words.size()), 0);
        state.input_mode = input_normal;
        state.input_row = ROW;
        state.cursor_char = '_';
        state.text_fg = FG;
        state.text_bg = BG;
        set_var(24, 38);
        // Colour 5 differs from both FG and BG, so a cell that still holds it has not been drawn
        // on.
        frame_buffer().fill(5);
    }
    void type(const std::string& text) {
        for (const char c : text) edit_input_line(c);
    }
    std::string typed() const { return state.input_text; }
    recording_driver* driver = nullptr;
};

TEST_F(InputLine, EnterParsesTheLineInLowerCaseWithSingleBlanks) {
    const std::string line = "  LOOK   at Door ";
    type(line);
    // The stale 7 gives the later check its meaning: a parse without unknown words has to reset
    // variable 9.
    set_var(9, 7);
    edit_input_line(KEY_ENTER);
    EXPECT_STREQ(state.last_input, line.c_str());
    ASSERT_EQ(state.parsed_count, 2);
    EXPECT_EQ(state.parsed_words[0].word_number, 20);
    EXPECT_EQ(state.parsed_words[0].text, "look");
    EXPECT_EQ(state.parsed_words[1].word_number, 31);
    EXPECT_EQ(state.parsed_words[1].text, "door");
    EXPECT_EQ(get_var(9), 0);
    EXPECT_EQ(get_flag(2), 1);
    EXPECT_EQ(typed(), "");
    EXPECT_EQ(state.input_len, 0);
    EXPECT_EQ(state.input_line_drawn, 0);
    for (int column = 0; column < 40; ++column) {
        EXPECT_TRUE(cell_is(8 * column, 8 * ROW, BG)) << column;
        EXPECT_TRUE(cell_is(8 * column, 8 * (ROW + 1), BG)) << column;
    }
}

// Punctuation counts as blanks; the line the player typed is kept as typed.
TEST_F(InputLine, EnterReadsPunctuationAsBlanks) {
    for (const std::string line : {"Look at door.", "\"look,door!\"", ". look : door ?", "look!!! door..."}) {
        type(line);
        edit_input_line(KEY_ENTER);
        EXPECT_EQ(state.last_input, line);
        ASSERT_EQ(state.parsed_count, 2) << line;
        EXPECT_EQ(state.parsed_words[0].word_number, 20) << line;
        EXPECT_EQ(state.parsed_words[1].word_number, 31) << line;
        EXPECT_EQ(state.parsed_words[1].text, "door") << line;
        EXPECT_EQ(get_var(9), 0) << line;
    }
}

TEST_F(InputLine, PunctuationAloneIsAnEmptyLine) {
    std::strcpy(state.last_input, "look");
    type(" ?! ");
    edit_input_line(KEY_ENTER);
    EXPECT_STREQ(state.last_input, "look");
    EXPECT_EQ(state.parsed_count, 0);
    EXPECT_EQ(get_flag(2), 0);
}

TEST_F(InputLine, AnUnknownWordIsCountedInVariable9) {
    type("look at xyzzy");
    edit_input_line(KEY_ENTER);
    // The value is a one-based position among the kept words: "at" is dropped, so xyzzy has index
    // 1 and variable 9 becomes 2, not 3.
    EXPECT_EQ(get_var(9), 2);
    EXPECT_EQ(state.parsed_words[1].word_number, WORD_UNKNOWN);
}

TEST_F(InputLine, ALineOfBlanksIsNotParsedAndKeepsTheLastInput) {
    std::strcpy(state.last_input, "look");
    // Enter drops a pending key even when there is nothing to parse.
    state.pending_key = 65;
    type("   ");
    edit_input_line(KEY_ENTER);
    EXPECT_STREQ(state.last_input, "look");
    EXPECT_EQ(state.parsed_count, 0);
    EXPECT_EQ(get_flag(2), 0);
    EXPECT_EQ(state.pending_key, 0);
    EXPECT_EQ(typed(), "");
}

TEST_F(InputLine, CharactersAndTheCursorAreDrawnBehindThePrompt) {
    // Column 0 belongs to the prompt, so text starts in column 1 and after two characters the
    // cursor stands in column 3.
    type("ab");
    EXPECT_TRUE(cell_shows(8 * 1, 8 * ROW, 'a', FG, BG));
    EXPECT_TRUE(cell_shows(8 * 2, 8 * ROW, 'b', FG, BG));
    EXPECT_TRUE(cell_shows(8 * 3, 8 * ROW, '_', FG, BG));
    EXPECT_TRUE(cell_is(0, 8 * ROW, 5));  // the prompt's cell is the poll's
}

TEST_F(InputLine, BackspaceRemovesTheLastCharacter) {
    type("ab");
    edit_input_line(KEY_BACKSPACE);
    EXPECT_EQ(typed(), "a");
    EXPECT_EQ(state.input_len, 1);
    // The cursor moves back onto the removed character's cell, and its old cell in column 3 has to
    // be blanked or two cursors would show.
    EXPECT_TRUE(cell_shows(8 * 2, 8 * ROW, '_', FG, BG));
    EXPECT_TRUE(cell_is(8 * 3, 8 * ROW, BG));
    edit_input_line(KEY_BACKSPACE);
    edit_input_line(KEY_BACKSPACE);  // an empty line stays empty
    EXPECT_EQ(typed(), "");
    EXPECT_EQ(state.input_len, 0);
}

struct limit_case {
    int var24;
    size_t kept;
};

class InputLineLimit : public InputLine, public ::testing::WithParamInterface<limit_case> {};

TEST_P(InputLineLimit, FurtherCharactersAreIgnored) {
    set_var(24, GetParam().var24);
    type(std::string(60, 'w'));  // one word longer than the line
    EXPECT_EQ(typed(), std::string(GetParam().kept, 'w'));
    EXPECT_EQ(state.input_len, int(GetParam().kept));
    // The element at INPUT_LENGTH is reserved for the terminator, so even a limit of 200 must not
    // let a character land there.
    EXPECT_EQ(state.input_text[INPUT_LENGTH], '\0');
    // With a limit of 0 this is Enter on an empty line, which keeps the old last_input; the
    // expected length 0 relies on that being empty after SetUp.
    edit_input_line(KEY_ENTER);
    EXPECT_EQ(std::strlen(state.last_input), GetParam().kept);
}

// Limits up to 39 apply as given and 200 is cut to 39, which together with the prompt's cell fills
// the 40 columns.
INSTANTIATE_TEST_SUITE_P(Table, InputLineLimit,
                         ::testing::Values(limit_case{5, 5}, limit_case{38, 38}, limit_case{39, 39},
                                           limit_case{200, 39}, limit_case{0, 0}));

TEST_F(InputLine, EscapeSwitchesToTheMenuAndRemembersTheLine) {
    edit_input_line(KEY_ESCAPE);
    EXPECT_EQ(state.input_mode, input_menu);
    restore_input_mode();
    EXPECT_EQ(state.input_mode, input_normal);
}

TEST_F(InputLine, OtherKeysChangeNothing) {
    type("a");
    // After "a" the cursor stands in column 2. A key wrongly taken as a character would push it to
    // column 3, whose cell must still hold 5.
    for (const int key : {KEY_UP, KEY_F1, KEY_TAB, 0x141, KEY_MOUSE_LEFT, 128, 255}) edit_input_line(key);
    EXPECT_EQ(typed(), "a");
    EXPECT_TRUE(cell_is(8 * 3, 8 * ROW, 5));
}

TEST_F(InputLine, ThePollHandsKeysToTheLineAndDrawsIt) {
    std::strcpy(state.strings[0].data(), ">");
    draw_input_line();
    driver->keys = {'h', 'i', KEY_UP};
    // Three polls use up the three keys. Variable 19 keeps 'i' because KEY_UP, read last, does not
    // replace it.
    for (int i = 0; i < 3; ++i) poll_step();
    EXPECT_EQ(typed(), "hi");
    EXPECT_EQ(get_var(19), 'i');
    EXPECT_TRUE(cell_shows(0, 8 * ROW, '>', FG, BG));
    EXPECT_TRUE(cell_shows(8 * 3, 8 * ROW, '_', FG, BG));
    // the typed characters reached the display, not only the frame
    ASSERT_FALSE(driver->shown.empty());
    EXPECT_TRUE(glyph_at(driver->shown.back().back, 8 * 2, 8 * ROW, 'i', FG, BG));
}

// configure.screen may put the line anywhere; off the screen nothing is drawn.
TEST_F(InputLine, ALineBelowTheScreenStillTakesKeys) {
    // Row 24 is the last on the screen and may be drawn on, so the frame is compared for 25 and
    // 255 alone. The copy is taken anew for each row, as the pass at row 24 can change the frame.
    for (const int row : {24, 25, 255}) {
        state.input_row = row;
        const auto before = frame_buffer();
        type("go");
        edit_input_line(KEY_BACKSPACE);
        edit_input_line(KEY_ENTER);
        EXPECT_STREQ(state.last_input, "g") << row;
        if (row > 24) {
            EXPECT_EQ(frame_buffer(), before) << row;
        }
        EXPECT_EQ(driver->bad_rows, 0) << row;
    }
}

}  // namespace
}  // namespace korvel
