/*
 * Runs the commands for messages, text, the input line, the mouse and game control through small
 * scripts, and checks the screen cells, state fields, message history and console text that
 * result. Each call of run installs the commands as logic 1 with the same three messages, while
 * state carries over between calls within a test. Message boxes block until a key arrives, so
 * tests queue keys in the recording driver before running; the driver takes one entry per tick,
 * and 0 means no key.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/options.h"
#include "core/pointer.h"
#include "driver/program.h"
#include "graphics/screen.h"
#include "graphics/text.h"
#include "graphics/text_cells.h"
#include "input/keys.h"
#include "logic_fixture.h"
#include "resources/dictionary.h"
#include "resources/resource_access.h"
#include "resources/resource_loader.h"
#include "support/game_folder.h"
#include "ui/message_window.h"

namespace korvel {
namespace {

// Goes after the return of each script. The %v30 in message 2 is replaced by the value of variable
// 30 when the message is formatted, which tells formatted output from a plain copy.
constexpr char MESSAGES[] = " message 1 \"One\" message 2 \"Two %v30\" message 3 \"ABC\"";

// Fills the screen with colour 5 before each test, so a cell that still shows 5 is known to be
// untouched or restored.
class TextActions : public logic_test {
protected:
    void SetUp() override {
        logic_test::SetUp();
        frame_buffer().fill(5);
        state.text_fg = 15;
        state.text_bg = 0;
    }
    // Runs the commands as logic 1 with its three messages.
    int run(const std::string& commands) { return run_script(1, commands + " return" + MESSAGES); }
};

struct print_case {
    const char* script;
    const char* shown;
};

class PrintCommand : public TextActions, public ::testing::WithParamInterface<print_case> {};

// The single Enter comes on the first tick and closes the box, hence one tick in all and no window
// left open.
TEST_P(PrintCommand, ShowsTheMessageAndWaits) {
    // The 2 serves twice: print.v 30 takes it as the message number, and %v30 in that message
    // shows it.
    set_var(30, 2);
    driver->keys_at_ticks = {KEY_ENTER};
    EXPECT_EQ(run(GetParam().script), 1);
    ASSERT_EQ(message_history().size(), 1u) << GetParam().script;
    EXPECT_EQ(message_history()[0], GetParam().shown);
    EXPECT_EQ(state.window_on, 0);
    EXPECT_EQ(driver->ticks, 1);
}

// Message number 0 shows message 1, both when written in the script and when it comes from
// variable 31, which is still 0.
INSTANTIATE_TEST_SUITE_P(Table, PrintCommand,
                         ::testing::Values(print_case{"print 2", "Two 2"}, print_case{"print 0", "One"},
                                           print_case{"print.v 30", "Two 2"}, print_case{"print.v 31", "One"},
                                           print_case{"print.at 3 4 5 10", "ABC"},
                                           print_case{"print.at 0 4 5 10", "One"},
                                           print_case{"print.at.v 30 4 5 10", "Two 2"}));

// The absent message is reported without opening a box, and the logic goes on to its next command.
TEST_F(TextActions, PrintOfAMissingMessageShowsNothing) {
    EXPECT_EQ(run("print 9 assignn 40 1"), 1);
    EXPECT_TRUE(message_history().empty());
    EXPECT_EQ(get_var(40), 1);
    EXPECT_TRUE(console_has("print: logic 1 has no message 9"));
}

// With flag 15 set the command returns without waiting, so no key is queued. Column 10 puts the
// text at x 80, and the box starts one 8-pixel cell to the left and above the first character, at
// 72, 40.
TEST_F(TextActions, PrintAtWithFlag15StaysUntilCloseWindow) {
    run("set 15 print.at 3 5 10 20");
    EXPECT_EQ(state.window_x1, 72);
    EXPECT_EQ(state.window_y1, 40);
    EXPECT_TRUE(cell_shows(80, 48, 'A', 0, 7));
    EXPECT_EQ(window_text(), "ABC");
    state.dialogue_open = 1;
    run("close.window");
    EXPECT_EQ(state.window_on, 0);
    EXPECT_EQ(state.dialogue_open, 0);
    // Closing must bring back the picture under the box, here the fill colour 5.
    EXPECT_TRUE(cell_is(72, 40, 5));
}

// The arguments are row, column and message: row 3 and column 5 put the text at x 40, y 24.
// display.v reads the three from variables, so 6, 2 and 3 draw ABC at x 16, y 48, still in the
// colours set by the first run.
TEST_F(TextActions, DisplayDrawsTheFormattedMessageInTheTextColours) {
    set_var(30, 4);
    run("set.text.attribute 14 1 display 3 5 2");
    const std::string text = "Two 4";
    for (int k = 0; k < 5; ++k) EXPECT_TRUE(cell_shows(40 + 8 * k, 24, text[size_t(k)], 14, 1)) << k;
    set_var(31, 6);
    set_var(32, 2);
    set_var(33, 3);
    run("display.v 31 32 33");
    EXPECT_TRUE(cell_shows(16, 48, 'A', 14, 1));
    run("display 1 1 9");
    EXPECT_TRUE(console_has("display: logic 1 has no message 9"));
}

TEST_F(TextActions, ClearLinesAndClearTextRect) {
    run("clear.lines 2 3 4");
    EXPECT_TRUE(cell_is(0, 16, 4) && cell_is(312, 24, 4));
    EXPECT_TRUE(cell_is(0, 32, 5));
    run("clear.text.rect 5 1 6 2 3");  // any colour but 0 is white
    EXPECT_TRUE(cell_is(8, 40, 15) && cell_is(16, 48, 15));
    EXPECT_TRUE(cell_is(0, 40, 5) && cell_is(24, 40, 5));
    run("clear.text.rect 24 38 200 200 0");  // past the screen: clipped
    EXPECT_TRUE(cell_is(304, 192, 0) && cell_is(312, 192, 0));
    // The clipping has to happen before the rows are handed to the driver, so it counts no bad
    // ones.
    EXPECT_EQ(driver->bad_rows, 0);
}

// The cursor becomes the first character of the message, A from ABC, and falls back to an
// underscore when the message does not exist.
TEST_F(TextActions, SettingsCommands) {
    run("set.text.attribute 2 9 configure.screen 1 21 2 open.dialogue set.cursor.char 3");
    EXPECT_EQ(state.text_fg, 2);
    EXPECT_EQ(state.text_bg, 9);
    EXPECT_EQ(state.play_area_row, 1);
    EXPECT_EQ(state.input_row, 21);
    EXPECT_EQ(state.status_row, 2);
    EXPECT_EQ(state.dialogue_open, 1);
    EXPECT_EQ(state.cursor_char, 'A');
    // Colours past 15 are reduced to their low four bits: 31 gives 15 and 16 gives 0.
    run("close.dialogue set.cursor.char 7 set.text.attribute 31 16");
    EXPECT_EQ(state.dialogue_open, 0);
    EXPECT_EQ(state.cursor_char, '_');
    EXPECT_EQ(state.text_fg, 15);  // the screen has 16 colours
    EXPECT_EQ(state.text_bg, 0);
    EXPECT_TRUE(console_has("set.text.attribute: colour 31 is not one of 0..15; 15 is used"));
}

// Entering the text screen turns background 1 into 9 and fills the screen with it, which the two
// opposite corners show. Going back to graphics draws the status line again if it is on.
TEST_F(TextActions, TextScreenAndGraphics) {
    state.graphics_mode = 1;
    run("set.text.attribute 15 1 text.screen");
    EXPECT_EQ(state.graphics_mode, 0);
    EXPECT_EQ(state.text_bg, 9);
    EXPECT_TRUE(cell_is(0, 0, 9) && cell_is(312, 192, 9));
    state.status_line_on = 1;
    run("graphics");
    EXPECT_EQ(state.graphics_mode, 1);
    EXPECT_EQ(status_line_text().has_value(), true);
    // The count is taken after the first return to graphics, so any row written by the second
    // command would show up.
    const int rows = driver->rows_written;
    run("graphics");
    EXPECT_EQ(driver->rows_written, rows);  // already in graphics: nothing redrawn
}

// The score comes from variable 3 and the maximum from variable 7. Turning the line off also
// blanks its row to colour 0.
TEST_F(TextActions, StatusLineOnAndOff) {
    set_var(3, 5);
    set_var(7, 100);
    run("status.line.on");
    EXPECT_EQ(state.status_line_on, 1);
    EXPECT_EQ(status_line_text()->substr(0, 15), " Score:5 of 100");
    run("status.line.off");
    EXPECT_EQ(state.status_line_on, 0);
    EXPECT_EQ(status_line_text(), std::nullopt);
    EXPECT_TRUE(cell_is(0, 0, 0));
}

// String 24 and parsed word 20 are out of range; both are reported and the script runs on. A
// message of 50 characters is cut to the 40 that a game string holds.
TEST_F(TextActions, StringsFromMessagesAndWords) {
    state.parsed_words[2].text = "lantern";
    run("set.string 4 2 word.to.string 5 2 set.string 24 1 word.to.string 6 20");
    EXPECT_STREQ(state.strings[4].data(), "Two %v30");  // copied, not formatted
    EXPECT_STREQ(state.strings[5].data(), "lantern");
    EXPECT_STREQ(state.strings[6].data(), "");
    EXPECT_TRUE(console_has("set.string: no game string 24"));
    EXPECT_TRUE(console_has("word.to.string: no parsed word 20"));
    run_script(1, "set.string 7 1 return message 1 \"" + std::string(50, 'x') + "\"");
    EXPECT_EQ(std::string(state.strings[7].data()), std::string(40, 'x'));
}

// Parsing works on the formatted text, so %s1 brings in the case's word from string 1. The
// apostrophe stays part of a word because o'door is in the dictionary; 'door' in quotes therefore
// matches no entry and is counted as an unknown word.
TEST_F(TextActions, ParseReadsTheFormattedString) {
    const test::bytes words = test::encode_words({{"look", 20}, {"door", 31}, {"o'door", 32}});
    build_dictionary(words.data(), words.size());
    struct parse_case {
        const char* string1;
        std::vector<int> numbers;
    };
    // Punctuation counts as blanks, except ' which a word of this dictionary holds.
    const parse_case cases[] = {
        {"door", {20, 31}},
        {"door.", {20, 31}},
        {"door!?", {20, 31}},
        {"o'door", {20, 32}},
        {"'door'", {20, WORD_UNKNOWN}},
    };
    for (const parse_case& c : cases) {
        std::strcpy(state.strings[0].data(), "look, %s1");
        std::strcpy(state.strings[1].data(), c.string1);
        run("parse 0");
        std::vector<int> numbers;
        for (int i = 0; i < state.parsed_count; ++i) numbers.push_back(state.parsed_words[i].word_number);
        EXPECT_EQ(numbers, c.numbers) << c.string1;
        EXPECT_EQ(get_flag(2), 1);
        EXPECT_STREQ(state.strings[0].data(), "look, %s1");  // the string is left alone
        set_var(9, 0);
    }
}

// echo.line works even while input is prevented. It copies the last input with its length, 9 for
// this text, and clears input_line_drawn, so the row is not taken as already showing the new line.
TEST_F(TextActions, InputModeAndEchoLine) {
    run("accept.input");
    EXPECT_EQ(state.input_mode, input_normal);
    run("prevent.input");
    EXPECT_EQ(state.input_mode, input_none);
    std::strcpy(state.last_input, "open door");
    state.input_line_drawn = 1;
    run("echo.line");
    EXPECT_STREQ(state.input_text, "open door");
    EXPECT_EQ(state.input_len, 9);
    EXPECT_EQ(state.input_line_drawn, 0);
    run("cancel.line");
    EXPECT_STREQ(state.input_text, "");
    EXPECT_EQ(state.input_len, 0);
}

TEST_F(TextActions, ToggleMonitorInvertsHiresMode) {
    options.hires_mode = 1;
    run("toggle.monitor");
    EXPECT_EQ(options.hires_mode, 0);
    EXPECT_TRUE(console_has("toggle.monitor\n"));
}

// Game control

struct box_case {
    const char* script;
    std::vector<int> keys;
    // Holds 1 after a confirmed quit, 255 after a confirmed restart and 0 when the player refuses.
    int quit_request;
    int flag6;
};

class GameControl : public TextActions, public ::testing::WithParamInterface<box_case> {};

// An empty key list stands for a command that asks nothing, so no message may be recorded for it;
// the other cases show exactly one box.
TEST_P(GameControl, AsksAndActsOnTheAnswer) {
    const box_case& c = GetParam();
    driver->keys_at_ticks = std::deque<int>(c.keys.begin(), c.keys.end());
    run(c.script);
    EXPECT_EQ(state.quit_request, c.quit_request) << c.script;
    EXPECT_EQ(get_flag(6), c.flag6) << c.script;
    EXPECT_EQ(message_history().size(), c.keys.empty() ? 0u : 1u) << c.script;
    EXPECT_EQ(state.window_on, 0);
}

// Enter accepts at once, Tab first moves to the refusing button, and Escape refuses. Flag 6 is set
// only by a confirmed restart.
INSTANTIATE_TEST_SUITE_P(
    Table, GameControl,
    ::testing::Values(box_case{"quit 1", {}, 1, 0},  // no question
                      box_case{"quit 0", {KEY_ENTER}, 1, 0},
                      box_case{"quit 0", {KEY_TAB, KEY_ENTER}, 0, 0},
                      box_case{"quit 0", {KEY_ESCAPE}, 0, 0},
                      box_case{"restart.game", {KEY_ENTER}, 255, 1},
                      box_case{"restart.game", {KEY_TAB, KEY_ENTER}, 0, 0},
                      box_case{"restart.game", {KEY_ESCAPE}, 0, 0}));

// A confirmed quit makes the run return 0 instead of 1, and the assignment after it must not
// happen.
TEST_F(TextActions, QuitEndsTheLogic) {
    driver->keys_at_ticks = {KEY_ENTER};
    EXPECT_EQ(run("quit 0 assignn 40 1"), 0);
    EXPECT_EQ(get_var(40), 0);
}

// Pause has to put back the clock state it found instead of just switching the clock on, so it is
// tried with the clock running and with it stopped.
TEST_F(TextActions, PauseStopsTheClockWhileItWaits) {
    state.clock_on = 1;
    driver->keys_at_ticks = {0, 0, KEY_ENTER};
    run("pause");
    EXPECT_EQ(message_history().at(0), "  Game is paused.  \n\n\n");
    EXPECT_EQ(state.clock_on, 1);
    state.clock_on = 0;
    driver->keys_at_ticks = {KEY_ESCAPE};
    run("pause");
    EXPECT_EQ(state.clock_on, 0);
}

// The queue lasts over both runs: the two Enters close the boxes of the first, and the Escape is
// left for the second. Version 0x2917 is shown as 2.917, while 0x3086 is shown with a fixed middle
// part as 3.002.086.
TEST_F(TextActions, VersionAndShowMemShowMessageBoxes) {
    set_current_loader(&v2_loader());
    v2_loader().version = 0x2917;
    driver->keys_at_ticks = {KEY_ENTER, 0, KEY_ENTER, 0, KEY_ESCAPE};
    run("version show.mem");
    v2_loader().version = 0x3086;
    run("version");
    ASSERT_EQ(message_history().size(), 3u);
    const std::string banner = "       Korvel v0.7.0         ";
    EXPECT_EQ(message_history()[0], "\n" + banner + "\n\nEmulating Sierra AGI v2.917\n");
    EXPECT_EQ(message_history()[1], "Enough memory");
    EXPECT_EQ(message_history()[2], "\n" + banner + "\n\n  Emulating AGI v3.002.086\n");
}

// These commands print a name and do nothing else here. obj.status.v prints its name with an f,
// and init.joy and init.disk print nothing.
TEST_F(TextActions, CommandsThatOnlyNameThemselves) {
    run("obj.status.v 1 set.simple 1 pop.script hold.key release.key hide.mouse show.mouse "
        "fence.mouse 1 2 3 4 init.joy init.disk");
    EXPECT_EQ(console_history(), "obj.status.f\nset.simple\npop.script\nhold.key\nrelease.key\nhide.mouse\n"
                                 "show.mouse\nfence.mouse\n");
}

struct mouse_case {
    int x, y;
    int column, row;
};

class MousePosn : public TextActions, public ::testing::WithParamInterface<mouse_case> {};

// The column is x halved, so 319 gives 159, and the row is y less the 8 lines above the play area,
// so 175 gives 167. Above or below that area, as at y 5 or 176, the row is 231.
TEST_P(MousePosn, GivesTheGamePixel) {
    set_pointer(GetParam().x, GetParam().y);
    run("mouse.posn 40 41");
    EXPECT_EQ(get_var(40), GetParam().column);
    EXPECT_EQ(get_var(41), GetParam().row);
}

INSTANTIATE_TEST_SUITE_P(Table, MousePosn,
                         ::testing::Values(mouse_case{10, 5, 5, 231}, mouse_case{0, 8, 0, 0},
                                           mouse_case{319, 175, 159, 167}, mouse_case{100, 176, 50, 231}));

// Without the option the command only prints its name. With it, variable 27 tells whether the
// button is down, 28 gets x halved (101 gives 50) and 29 gets y unchanged, unlike mouse.posn,
// which would give 231 for 190.
TEST_F(TextActions, PushScriptHandsThePointerToTheScriptsWithAgiMouse) {
    set_pointer(101, 190);
    driver->button.press();
    run("push.script");
    EXPECT_TRUE(console_has("push.script\n"));
    EXPECT_EQ(get_var(28), 0);
    options.agi_mouse = 1;
    run("push.script");
    EXPECT_EQ(get_var(27), 1);
    EXPECT_EQ(get_var(28), 50);
    EXPECT_EQ(get_var(29), 190);
    driver->button.release();
    run("push.script");
    EXPECT_EQ(get_var(27), 0);
}

}  // namespace
}  // namespace korvel
