/*
 * Checks text drawing and what is built on it: message windows, button boxes, the status line and
 * the input line. Each test starts with the frame buffer filled with one colour, so a cell that
 * was never drawn can be told from one that was. Most results are read back from the pixels or
 * from the window fields in state. Tests that wait for input script it through the recording
 * driver: keys holds what was typed beforehand, and keys_at_ticks hands out one entry per tick,
 * with 0 for no key.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "core/game_clock.h"
#include "core/game_state.h"
#include "graphics/screen.h"
#include "graphics/text.h"
#include "graphics/text_cells.h"
#include "ui/input_line.h"
#include "input/keys.h"
#include "core/pointer.h"
#include "logic/logic_fixture.h"
#include "ui/message_window.h"

namespace korvel {
namespace {

class Text : public logic_test {
protected:
    void SetUp() override {
        logic_test::SetUp();
        // Colour 5 marks untouched pixels; cell_is(x, y, 5) in the tests below means that nothing
        // was drawn there.
        frame_buffer().fill(5);
    }
};

// The window corners are inclusive, hence the strict comparison with the frame's width and height.
bool inside_frame(const game_state& s) {
    return s.window_x1 >= 0 && s.window_y1 >= 0 && s.window_x2 < FRAME_WIDTH && s.window_y2 < FRAME_HEIGHT;
}

// put_text

TEST_F(Text, WidthTenLeavesTheTenthColumnBlankAndGoesOn) {
    put_text(TEXT_FRAME_NO_FLUSH, "ABCDEFGHIJKL", 0, 0, 0, 10, 15, 1);
    for (int k = 0; k < 9; ++k) EXPECT_TRUE(cell_shows(8 * k, 0, char('A' + k), 15, 1)) << k;
    EXPECT_TRUE(cell_is(72, 0, 5));  // J is not drawn
    EXPECT_TRUE(cell_shows(0, 8, 'K', 15, 1));
    EXPECT_TRUE(cell_shows(8, 8, 'L', 15, 1));
    EXPECT_TRUE(driver->shown.empty());  // mode 2 does not flush
}

// At the full width of 40 no column is left blank, unlike the width of 10 above: the last digit
// appears at x 312.
TEST_F(Text, WidthFortyDrawsEveryColumn) {
    const std::string line = "0123456789012345678901234567890123456789";
    put_text(TEXT_FRAME_NO_FLUSH, line, 0, 0, 16, 40, 15, 0);
    for (int k = 0; k < 40; ++k) EXPECT_TRUE(cell_shows(8 * k, 16, line[size_t(k)], 15, 0)) << k;
}

// The third argument moves the first line by pixels, here 16. After the line break the text
// returns to x 0.
TEST_F(Text, OffsetShiftsTheFirstLineOnly) {
    put_text(TEXT_FRAME_NO_FLUSH, "AB\nCD", 16, 0, 0, 40, 15, 0);
    EXPECT_TRUE(cell_shows(16, 0, 'A', 15, 0));
    EXPECT_TRUE(cell_shows(0, 8, 'C', 15, 0));
    EXPECT_TRUE(cell_is(0, 0, 5));
}

TEST_F(Text, WidthOneDrawsTheFirstCharacterOnly) {
    put_text(TEXT_FRAME_NO_FLUSH, "XY", 8, 0, 0, 1, 15, 0);
    EXPECT_TRUE(cell_shows(8, 0, 'X', 15, 0));
    EXPECT_TRUE(cell_is(16, 0, 5));
}

TEST_F(Text, NothingIsDrawnBeyondTheRightEdgeOrBelowRow24) {
    // Column 38 leaves room for A and B at x 304 and 312. C would start at 320, and the second
    // line would be row 25, below the last row, 24.
    put_text_at("ABC\nDEF", 38, 0, 24, 40, 15, 0);
    EXPECT_TRUE(cell_shows(304, 192, 'A', 15, 0));
    EXPECT_TRUE(cell_shows(312, 192, 'B', 15, 0));
    // A glyph at x 316 would reach to 323, so it is left out whole instead of being cut at the
    // edge.
    put_text_px("WIDE", 0, 316, 100, 40, 15, 0);
    EXPECT_EQ(test::frame_pixel(316, 100), 5);
    EXPECT_EQ(driver->bad_rows, 0);
}

// Two characters in row 5 cover x 0..15 and y 40..47, and the flush goes on to y 49. It must come
// as a single rectangle.
TEST_F(Text, FrameModeFlushesDownToTwoRowsBelowTheText) {
    put_text_at("AB", 0, 0, 5, 40, 15, 0);
    ASSERT_EQ(driver->shown.size(), 1u);
    const screen_rect r = driver->shown[0].rect;
    EXPECT_EQ(r.x1, 0);
    EXPECT_EQ(r.y1, 40);
    EXPECT_EQ(r.x2, 15);
    EXPECT_EQ(r.y2, 49);
}

TEST_F(Text, ConsoleTextGoesToTheConsoleLayerUnformatted) {
    // The "%" must appear as typed, with no variable put in its place. Console rows are 10 pixels
    // high, so row 3 is y 30, and the frame below stays untouched.
    put_console_text("%v1", 2, 3, 40, 15, 1);
    EXPECT_TRUE(glyph_at(console_layer(), 16, 30, '%', 15, 1));
    EXPECT_TRUE(cell_is(16, 30, 5));
}

// Message windows

struct geometry_case {
    // row and column are in 8 pixel cells, while box holds inclusive pixel corners.
    std::string text;
    int row, column, width;
    screen_rect box;
};

class WindowGeometry : public Text, public ::testing::WithParamInterface<geometry_case> {};

TEST_P(WindowGeometry, PlacesTheBoxInsideTheFrame) {
    const geometry_case& c = GetParam();
    open_window(c.text, c.row, c.column, c.width);
    EXPECT_EQ(state.window_on, 1);
    EXPECT_EQ(state.window_x1, c.box.x1);
    EXPECT_EQ(state.window_y1, c.box.y1);
    EXPECT_EQ(state.window_x2, c.box.x2);
    EXPECT_EQ(state.window_y2, c.box.y2);
    EXPECT_TRUE(inside_frame(state));
    EXPECT_EQ(driver->bad_rows, 0);
}

// Builds n lines of one character each with no line break at the end, so the number of breaks is n
// - 1.
std::string lines_of_x(int n) {
    std::string text = "x";
    for (int i = 1; i < n; ++i) text += "\nx";
    return text;
}

// A box is its text plus one cell on each side: ten characters make 12 cells, 96 pixels, from 112
// to 207. A given column is where the text starts, so column 10 puts the box at 72; a given row is
// the box's top. Boxes that would leave the frame are moved: 27 characters need 232 pixels and so
// start at 88, and a three-row box asked for at row 24 starts at y 176. Zeros and -1 both centre
// the box.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowGeometry,
    ::testing::Values(geometry_case{"0123456789", 0, 0, 0, {112, 80, 207, 103}},   // centred
                      geometry_case{"ABCDEFGHIJ", 5, 10, 20, {72, 40, 167, 63}},  // print.at
                      geometry_case{std::string(25, 'a') + " b", 20, 30, 30, {88, 160, 319, 183}},
                      geometry_case{lines_of_x(40), -1, -1, -1, {148, 0, 171, 199}},
                      geometry_case{std::string(60, 'w'), 0, 0, 0, {0, 76, 319, 107}},
                      geometry_case{"ab", 24, 0, 1, {0, 176, 31, 199}}));

TEST_F(Text, TheTextStartsOneCellInsideTheBox) {
    open_window("ABCDEFGHIJ", 5, 10, 20);
    EXPECT_TRUE(cell_shows(80, 48, 'A', 0, 7));
    EXPECT_TRUE(cell_shows(152, 48, 'J', 0, 7));
    EXPECT_EQ(window_text(), "ABCDEFGHIJ");
}

TEST_F(Text, AWindowThatDoesNotFitIsMovedAndCut) {
    open_window(lines_of_x(40), -1, -1, -1);
    const std::string shown = window_text().value_or("");
    // The screen has 25 rows and the border takes two, which leaves 23 lines with 22 breaks
    // between them.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 22);
    EXPECT_TRUE(console_has("open_window: 40 lines do not fit the screen; the first 23 are shown"));
    open_window(std::string(60, 'w'), 0, 0, 0);
    // The widest line is 40 - 2 = 38 characters, so a word of 60 is split into 38 and 22.
    EXPECT_EQ(window_text(), std::string(38, 'w') + "\n" + std::string(22, 'w'));
}

TEST_F(Text, ClosingPutsThePixelsBack) {
    // A repeating pattern of 13 colours, unlike a flat fill, shows pixels that are put back in the
    // wrong place. The frame width is not a multiple of 13, so neighbouring rows differ too.
    for (size_t i = 0; i < frame_buffer().size(); ++i) frame_buffer()[i] = uint8_t(i % 13);
    const auto before = frame_buffer();
    open_window("Hello there", 3, 3, 0);
    EXPECT_NE(frame_buffer(), before);
    close_message();
    EXPECT_EQ(frame_buffer(), before);
    EXPECT_EQ(state.window_on, 0);
    EXPECT_EQ(window_text(), std::nullopt);
}

TEST_F(Text, ANewWindowClosesTheOldOneAndEveryWindowIsRecorded) {
    state.dialogue_open = 1;
    open_window("first", 0, 0, 0);
    // The history keeps the text as shown, with %v0 already replaced by its value. Opening this
    // window closes the first and clears dialogue_open.
    open_window("second %v0", 2, 2, 10);
    EXPECT_EQ(state.dialogue_open, 0);
    EXPECT_EQ(message_history(), (std::deque<std::string>{"first", "second 0"}));
    close_window();
    // Closing a window takes nothing out of the history.
    EXPECT_EQ(message_history().size(), 2u);
}

// print_message

TEST_F(Text, Flag15KeepsTheWindowOpen) {
    // The flag works for one message: print_message clears it, returns 1 at once and leaves the
    // window up without waiting for a tick.
    set_flag(15, 1);
    EXPECT_EQ(print_message("stay", 0, 0, 0), 1);
    EXPECT_EQ(get_flag(15), 0);
    EXPECT_EQ(state.window_on, 1);
    EXPECT_EQ(driver->ticks, 0);
}

TEST_F(Text, WithoutATimeoutItWaitsForConfirmWhileTheClockStands) {
    state.clock_on = 1;
    set_var(19, 99);
    driver->keys = {KEY_ENTER};  // typed before the window: thrown away
    // A letter and an arrow do not confirm, so the wait lasts until Escape on the fourth tick. The
    // driver counts those four ticks, but the game clock must stay at 0.
    driver->keys_at_ticks = {'a', KEY_UP, 0, KEY_ESCAPE};
    EXPECT_EQ(print_message("wait", 0, 0, 0), KEY_ESCAPE);
    EXPECT_EQ(driver->ticks, 4);
    EXPECT_EQ(tick_count(), 0u);
    EXPECT_EQ(get_var(19), 0);
    EXPECT_EQ(state.window_on, 0);
}

// The keys that arrive tick by tick, and the number of polls until the window closes.
struct timeout_case {
    std::vector<int> keys;
    int polls;
};

class Timeout : public Text, public ::testing::WithParamInterface<timeout_case> {};

TEST_P(Timeout, ClosesAfterTenPollsASecondOrOnEnter) {
    state.clock_on = 1;
    state.input_mode = input_none;
    // Variable 21 is the timeout, ten polls to the unit: 3 gives 30 polls. It is used up by the
    // message and reads 0 afterwards.
    set_var(21, 3);
    driver->keys_at_ticks = std::deque<int>(GetParam().keys.begin(), GetParam().keys.end());
    // The result is 0 whether the time ran out or Enter ended the wait, so the poll count is what
    // tells the two apart.
    EXPECT_EQ(print_message("timed", 0, 0, 0), 0);
    EXPECT_EQ(driver->ticks, GetParam().polls);
    // Whole seconds are counted in variable 11 and worth 20 ticks each, so 30 polls show up as one
    // second and 10 ticks.
    EXPECT_EQ(tick_count() + 20 * uint32_t(get_var(11)), uint32_t(GetParam().polls));  // the polls run the clock
    EXPECT_EQ(get_var(21), 0);
    EXPECT_EQ(state.pending_key, 0);
    EXPECT_EQ(state.window_on, 0);
}

// The second case has an 'a' on the second poll, which must not close the window; Enter on the
// fifth does.
INSTANTIATE_TEST_SUITE_P(Table, Timeout,
                         ::testing::Values(timeout_case{{}, 30}, timeout_case{{0, 'a', 0, 0, KEY_ENTER}, 5}));

TEST_F(Text, MessageBoxIsCentredWithWidth32) {
    driver->keys_at_ticks = {KEY_MOUSE_LEFT};
    // A width of 32 wraps at 31. The 40 letters split into 31 and 9, and the remaining 9 + 1 + 20
    // = 30 characters fit on the second line.
    EXPECT_EQ(message_box(std::string(40, 'm') + " " + std::string(20, 'n')), KEY_MOUSE_LEFT);
    // The long word is split at the wrap width, 31.
    EXPECT_EQ(message_history().back(), std::string(31, 'm') + "\n" + std::string(9, 'm') + " " + std::string(20, 'n'));
    EXPECT_EQ(state.window_on, 0);
}

// button_box

const std::vector<std::string> QUIT_LABELS = {"Quit", "Continue"};
// The three line breaks at the end make room for the buttons: four lines and two border rows are
// 48 pixels, y 68 to 115. The outer spaces widen the window to 29 + 2 cells.
constexpr char QUIT_TEXT[] = " Quit the game, or continue? \n\n\n";

// The pointer stays in one place for the whole case; expected is the index of the label, or -1
// when Escape ends the box.
struct button_case {
    std::vector<int> keys;
    int mouse_x, mouse_y;
    int expected;
};

class ButtonBox : public Text, public ::testing::WithParamInterface<button_case> {};

// A click counts where the pointer is, so the pointer is set before the box opens. The case at
// (53, 92) shows that a button reaches a few pixels up and left of its label at (56, 95). A click
// beside the buttons does nothing, and the box waits on for Escape.
TEST_P(ButtonBox, ReturnsTheChosenLabel) {
    const button_case& c = GetParam();
    set_pointer(c.mouse_x, c.mouse_y);
    driver->keys = {KEY_ENTER};  // queued before the box: thrown away
    driver->keys_at_ticks = std::deque<int>(c.keys.begin(), c.keys.end());
    EXPECT_EQ(button_box(QUIT_TEXT, QUIT_LABELS), c.expected);
    EXPECT_EQ(state.window_on, 0);
    // Every scripted key must have been taken, so a box that returned too early fails here even if
    // its answer is right.
    EXPECT_TRUE(driver->keys.empty() && driver->keys_at_ticks.empty());
}

// The quit window is (36, 68)..(283, 115): buttons at x 56 and 200, row 95.
INSTANTIATE_TEST_SUITE_P(
    Table, ButtonBox,
    ::testing::Values(button_case{{0, KEY_ENTER}, 0, 0, 0},
                      button_case{{KEY_TAB, KEY_ENTER}, 0, 0, 1},
                      button_case{{KEY_TAB, 'x', KEY_TAB, KEY_ENTER}, 0, 0, 0},
                      button_case{{KEY_RIGHT, KEY_ENTER}, 0, 0, 1},
                      button_case{{KEY_LEFT, KEY_ENTER}, 0, 0, 1},  // round from the first to the last
                      button_case{{KEY_RIGHT, KEY_LEFT, KEY_ENTER}, 0, 0, 0},
                      button_case{{KEY_ESCAPE}, 0, 0, -1},
                      button_case{{KEY_MOUSE_LEFT}, 205, 100, 1},
                      button_case{{KEY_MOUSE_LEFT}, 53, 92, 0},
                      button_case{{KEY_MOUSE_LEFT, KEY_ESCAPE}, 150, 100, -1}));  // beside the buttons

TEST_F(Text, TabMovesTheFocusFrame) {
    // The empty ticks around Tab give the box a poll in each state, and the driver keeps a picture
    // of every flush.
    driver->keys_at_ticks = {0, KEY_TAB, 0, KEY_ENTER};
    EXPECT_EQ(button_box(QUIT_TEXT, QUIT_LABELS), 1);
    // The outer bevels' top left corners: dark when focused, grey when not.
    auto focus_on = [](const recording_driver::shown_rect& s, int x) { return test::pixel_at(s.back, x, 90) == 8; };
    const auto& shown = driver->shown;
    // The bevel corners lie 5 pixels outside the labels: 56 - 5 = 51 and 200 - 5 = 195, at y 95 -
    // 5 = 90. Both conditions are needed, since exactly one button may have the focus in a
    // picture.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const auto& s) { return focus_on(s, 51) && !focus_on(s, 195); }));
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const auto& s) { return focus_on(s, 195) && !focus_on(s, 51); }));
}

TEST_F(Text, OneButtonIsCentred) {
    driver->keys_at_ticks = {0, KEY_ENTER};
    EXPECT_EQ(button_box("  Game is paused.  \n\n\n", {"Continue"}), 0);
    // Window (76, 68)..(243, 115); the focused button's outer bevel, (123, 90)
    // to (196, 90), lies as far from its left edge as from its right.
    const auto& shown = driver->shown;
    // The label is 8 cells wide, x 128 to 191, and the bevel adds 5 pixels on each side. That
    // leaves 47 pixels to either window edge: 123 - 76 and 243 - 196.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const auto& s) {
        return test::pixel_at(s.back, 123, 90) == 8 && test::pixel_at(s.back, 196, 90) == 15;
    }));
}

// The status line

struct status_case {
    int score, max_score, sound;
    const char* score_text;
    const char* sound_text;
};

class StatusLine : public Text, public ::testing::WithParamInterface<status_case> {};

TEST_P(StatusLine, IsFortyCharactersOfScoreAndSound) {
    const status_case& c = GetParam();
    set_var(3, c.score);
    set_var(7, c.max_score);
    set_flag(9, c.sound);
    state.status_row = 1;
    state.status_line_on = 1;
    draw_status_line();
    std::string expected = c.score_text;
    // The score part is filled up to 17 characters, which " Score:255 of 255" uses completely.
    // With 13 spaces, "Sound:", three characters and a last space the line is 17 + 13 + 6 + 3 + 1
    // = 40.
    expected.resize(17, ' ');
    expected += std::string(13, ' ') + "Sound:" + c.sound_text + " ";
    ASSERT_EQ(expected.size(), 40u);
    EXPECT_EQ(status_line_text(), expected);
    for (int k = 0; k < 40; ++k) EXPECT_TRUE(cell_shows(8 * k, 8, expected[size_t(k)], 0, 15)) << k;
}

INSTANTIATE_TEST_SUITE_P(Table, StatusLine,
                         ::testing::Values(status_case{5, 100, 1, " Score:5 of 100", "on "},
                                           status_case{0, 7, 0, " Score:0 of 7", "off"},
                                           status_case{255, 255, 1, " Score:255 of 255", "on "}));

// Switching the line off clears row 0 to colour 0 even though the line was drawn in row 2, at y
// 16.
TEST_F(Text, StatusLineOffClearsRowZeroWhateverTheStatusRow) {
    state.status_row = 2;
    state.status_line_on = 1;
    draw_status_line();
    state.status_line_on = 0;
    draw_status_line();
    for (int x = 0; x < FRAME_WIDTH; x += 8) EXPECT_TRUE(cell_is(x, 0, 0)) << x;
    EXPECT_TRUE(cell_shows(8, 16, 'S', 0, 15));  // row 2 keeps what was there
    EXPECT_EQ(status_line_text(), std::nullopt);
}

TEST_F(Text, PositionLineShowsRoomsEgoAndPointer) {
    set_show_position(1);
    set_var(0, 7);
    set_var(1, 3);
    // The line reads room 7, previous room 3 in brackets with leading zeros, then the first
    // object's position.
    state.anim_objects[0].x = 12;
    state.anim_objects[0].y = 100;
    // The pointer is shown in game coordinates: x is halved, 100 to 50, and y loses the 8 pixel
    // top row, 50 to 42.
    set_pointer(100, 50);
    draw_status_line();
    EXPECT_EQ(status_line_text(), "  7(003)  12,100( 50, 42)" + std::string(15, ' '));
    // At y 180 the pointer is below the picture, which the line shows as 999.
    set_pointer(pointer().x, 180);
    draw_status_line();
    EXPECT_EQ(status_line_text()->substr(0, 25), "  7(003)  12,100( 50,999)");
}

TEST_F(Text, ClearLinesBelowTheScreenChangeNothing) {
    // Rows run from 0 to 24, so a range that lies wholly below them is ignored. The later range
    // 23..30 is cut to rows 23 and 24, while row 22 at y 176 stays as it was.
    clear_lines(30, 31, 4);
    refresh_lines(30, 31);
    EXPECT_TRUE(std::all_of(frame_buffer().begin(), frame_buffer().end(), [](uint8_t p) { return p == 5; }));
    clear_lines(23, 30, 4);
    EXPECT_TRUE(cell_is(0, 184, 4) && cell_is(312, 192, 4));
    EXPECT_TRUE(cell_is(0, 176, 5));
}

// The input line

TEST_F(Text, InputLineShowsPromptTextAndCursor) {
    // String 0 is the prompt, but only its first character is drawn: ">rest" gives ">", followed
    // by the typed text and the cursor.
    std::strcpy(state.strings[0].data(), ">rest");
    std::strcpy(state.input_text, "look");
    // The length is kept apart from the text, so both have to be set to match.
    state.input_len = 4;
    state.cursor_char = '_';
    state.text_fg = 14;
    state.text_bg = 1;
    state.input_row = 22;
    // Without an input mode the line is not drawn at all, and the driver must not see a single
    // row.
    state.input_mode = input_none;
    draw_input_line();
    EXPECT_EQ(driver->rows_written, 0);
    state.input_mode = input_normal;
    draw_input_line();
    const std::string line = ">look_";
    for (int k = 0; k < 6; ++k) EXPECT_TRUE(cell_shows(8 * k, 176, line[size_t(k)], 14, 1)) << k;
    EXPECT_TRUE(cell_is(48, 176, 5));
    EXPECT_FALSE(driver->shown.empty());
}

}  // namespace
}  // namespace korvel
