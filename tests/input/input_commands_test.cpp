#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/pointer.h"
#include "core/status.h"
#include "driver/cycle.h"
#include "driver/program.h"
#include "graphics/screen.h"
#include "graphics/text_cells.h"
#include "input/keys.h"
#include "logic_compiler.h"
#include "resources/resource_loader.h"
#include "support/fresh_start.h"
#include "support/game_folder.h"
#include "support/recording_driver.h"

namespace korvel {
namespace {

constexpr int FG = 15, BG = 0;
constexpr int ROW = 22;  // the input row of a run
constexpr int CTRL_A = 1, CTRL_B = 2, CTRL_C = 3, CTRL_D = 4, CTRL_E = 5;

// Control keys bound to cancel.line, echo.line, allow.menu 0 and 1 and
// menu.input; one menu whose single item counts in variable 201. The game
// quits after 60 cycles.
constexpr char LOGIC0[] = R"(
    if equaln 200 0 {
        set.key 3 0 5  set.key 5 0 6  set.key 1 0 7  set.key 2 0 8  set.key 4 0 9
        set.string 0 1  set.cursor.char 4
        set.menu 2  set.menu.item 3 10  submit.menu
        set 14
        accept.input
        assignn 200 1
    }
    if controller 5 { cancel.line }
    if controller 6 { echo.line }
    if controller 7 { allow.menu 0 }
    if controller 8 { allow.menu 1 }
    if controller 9 { menu.input }
    if controller 10 { increment 201 }
    increment 202
    if greatern 202 60 { quit 1 }
    return
    message 1 ">"
    message 2 "Game"
    message 3 "Count"
    message 4 "_"
)";

std::vector<int> typed(const std::string& text) { return std::vector<int>(text.begin(), text.end()); }

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The characters a text row of the plane shows in FG on BG; '?' for a cell
// that shows none.
std::string row_text(const recording_driver::image& plane, int row) {
    std::string text;
    for (int column = 0; column < 40; ++column) {
        char shown = '?';
        for (int code = 32; code < 127 && shown == '?'; ++code)
            if (glyph_at(plane, 8 * column, 8 * row, uint8_t(code), FG, BG)) shown = char(code);
        text += shown;
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

class InputCommands : public ::testing::Test {
protected:
    void SetUp() override {
        start_fresh();
        game.add_resource(RES_LOGIC, 0, assemble_logic(LOGIC0));
        game.add_objects({{"key", 1}});
        game.add_words({{"look", 20}});
        ASSERT_EQ(detect_game(&game.path()), STATUS_OK);
        load();
    }
    void TearDown() override { unload_game(); }

    void load() {
        ASSERT_EQ(load_game(), STATUS_OK);
        state.listed_version = -1;
        set_var(24, 38);  // as the run loop sets them
        state.text_fg = FG;
        state.text_bg = BG;
    }
    // Runs the game to its end; the keys come four ticks apart, after the
    // first cycles have set the game up.
    void play(const std::vector<int>& keys) {
        driver = &install_recording_driver();
        driver->keys_at_ticks = {0, 0, 0, 0};
        for (const int key : keys) driver->keys_at_ticks.insert(driver->keys_at_ticks.end(), {key, 0, 0, 0});
        ASSERT_EQ(run_game(), STATUS_OK);
    }
    std::string shown_row() const { return row_text(driver->shown.back().back, ROW); }

    test::game_folder game;
    recording_driver* driver = nullptr;
};

struct line_case {
    const char* name;
    std::vector<int> keys;
    const char* line;  // the input text at the end
};

class CancelAndEchoLine : public InputCommands, public ::testing::WithParamInterface<line_case> {};

TEST_P(CancelAndEchoLine, LeaveTheLineAndItsRowAlike) {
    const line_case& c = GetParam();
    play(c.keys);
    EXPECT_STREQ(state.input_text, c.line);
    EXPECT_EQ(state.input_len, int(std::string(c.line).size()));
    const std::string row = std::string(">") + c.line + "_";
    EXPECT_EQ(row_text(frame_buffer(), ROW), row);
    EXPECT_EQ(shown_row(), row);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CancelAndEchoLine,
    ::testing::Values(line_case{"CancelEmptiesTheTypedLine", typed("look") + std::vector{CTRL_C}, ""},
                      line_case{"TypingGoesOnAfterACancel", typed("lo") + std::vector{CTRL_C} + typed("ok"), "ok"},
                      line_case{"EchoBringsBackTheLastLine", typed("look") + std::vector{KEY_ENTER, CTRL_E}, "look"},
                      line_case{"CancelEmptiesAnEchoedLine",
                                typed("look") + std::vector{KEY_ENTER, CTRL_E, CTRL_C}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct menu_case {
    const char* name;
    std::vector<int> keys;
    int chosen;  // times the menu item was chosen
};

class AllowMenu : public InputCommands, public ::testing::WithParamInterface<menu_case> {};

// Enter after the way of opening chooses the item if the menu opened.
TEST_P(AllowMenu, DecidesWhetherTheMenuOpens) {
    set_pointer(12, 2);  // on the title, for the clicks
    play(GetParam().keys);
    EXPECT_EQ(state.vars[201], GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AllowMenu,
    ::testing::Values(menu_case{"EscOpens", {KEY_ESCAPE, KEY_ENTER}, 1},
                      menu_case{"AClickOnTheBarOpens", {KEY_MOUSE_LEFT, KEY_ENTER}, 1},
                      menu_case{"MenuInputOpens", {CTRL_D, KEY_ENTER}, 1},
                      menu_case{"ShutEscDoesNot", {CTRL_A, KEY_ESCAPE, KEY_ENTER}, 0},
                      menu_case{"ShutAClickDoesNot", {CTRL_A, KEY_MOUSE_LEFT, KEY_ENTER}, 0},
                      menu_case{"ShutMenuInputDoesNot", {CTRL_A, CTRL_D, KEY_ENTER}, 0},
                      menu_case{"AllowedAgainEscOpens", {CTRL_A, CTRL_B, KEY_ESCAPE, KEY_ENTER}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputCommands, ARestartAllowsTheMenuAgain) {
    play({CTRL_A, KEY_ESCAPE, KEY_ENTER});
    ASSERT_EQ(state.vars[201], 0);
    unload_game();  // the run loop's restart
    load();
    play({KEY_ESCAPE, KEY_ENTER});
    EXPECT_EQ(state.vars[201], 1);
}

}  // namespace
}  // namespace korvel
