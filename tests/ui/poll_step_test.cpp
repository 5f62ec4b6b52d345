/*
 * Checks poll_step, the wait for one tick that also takes keys, runs the clock and shows pending
 * warnings, and then the blocking waits for a key. Its result tells the caller whether a game
 * cycle is due: 1 for a normal tick, 0 while the menu has the input. The recording driver stands
 * in for the display and supplies keys either at once or tick by tick. Each test starts from a
 * fresh state, because the driver and the state are shared by the whole program.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "console/console.h"
#include "core/game_clock.h"
#include "core/game_state.h"
#include "graphics/screen.h"
#include "graphics/text.h"
#include "input/keyboard.h"
#include "input/keys.h"
#include "driver/program.h"
#include "logic_compiler.h"
#include "resources/identify.h"
#include "resources/resource_loader.h"
#include "support/fresh_start.h"
#include "support/game_folder.h"
#include "support/run_korvel.h"
#include "support/temp_dir.h"
#include "ui/message_window.h"
#include "ui/poll_step.h"
#include "support/game_console.h"
#include "support/recording_driver.h"

namespace korvel {
namespace {

class PollStep : public ::testing::Test {
protected:
    // Resets first, so the driver installed below is the one the test sees.
    PollStep() : driver((start_fresh(), install_recording_driver())) {
        test::start_console_closed();
        state.clock_on = 1;
    }
    recording_driver& driver;
};

TEST_F(PollStep, WaitsOneTickAndAdvancesTheClock) {
    EXPECT_EQ(poll_step(), 1);
    EXPECT_EQ(driver.ticks, 1);
    EXPECT_EQ(tick_count(), 1u);
}

// With no input line to type into, the key goes to pending_key and variable 19, and the typed text
// stays empty.
TEST_F(PollStep, WithoutInputAKeyIsKeptForHaveKey) {
    state.input_mode = input_none;
    driver.keys = {'g'};
    poll_step();
    EXPECT_EQ(state.pending_key, 'g');
    EXPECT_EQ(get_var(19), 'g');
    EXPECT_EQ(state.input_len, 0);
}

// An arrow key is kept in pending_key alone; the 7 in variable 19 shows that it was not
// overwritten.
TEST_F(PollStep, ExtendedKeysLeaveVariable19Alone) {
    state.input_mode = input_none;
    set_var(19, 7);
    driver.keys = {KEY_UP};
    poll_step();
    EXPECT_EQ(state.pending_key, KEY_UP);
    EXPECT_EQ(get_var(19), 7);
}

TEST_F(PollStep, NoCycleWhileTheMenuHasTheInput) {
    state.input_mode = input_menu;
    EXPECT_EQ(poll_step(), 0);
}

TEST_F(PollStep, PriorityViewKeyTogglesThePriorityScreen) {
    state.input_mode = input_none;
    driver.keys = {KEY_PRIORITY_VIEW};
    poll_step();
    EXPECT_EQ(show_priority(), 1);
    EXPECT_EQ(state.pending_key, 0);  // the key is used up
}

TEST_F(PollStep, UnrecognisedGameWarningIsShownOnce) {
    // 0 marks a game that was not recognised. Once the box has been shown the value becomes -1,
    // which keeps the second poll from asking again.
    state.listed_version = 0;
    driver.keys_at_ticks = {0, KEY_ENTER};  // the box waits for Enter
    poll_step();
    poll_step();
    const auto& shown = message_history();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Korvel didn't recognize this game\n", 0), 0u) << shown[0];
    EXPECT_EQ(state.listed_version, -1);
}

// The box's second button puts the game in the player's own list by its
// folder's name: the next start knows it and asks nothing.
TEST_F(PollStep, DontAskAgainListsTheGameSoTheNextStartDoesNotAsk) {
    test::temp_dir home;
    // Both variables point into the temporary folder, so the list is written there and the
    // player's own settings are neither read nor changed.
    test::scoped_env home_env{"HOME", home.str()};
    test::scoped_env config_env{"XDG_CONFIG_HOME", home.str()};
    test::game_folder game;
    game.add_resource(RES_LOGIC, 0, assemble_logic("return"));
    // The game is copied under a name of its own because the list entry takes the folder's name.
    std::string folder = (home.path() / "my_quest").string();
    std::filesystem::copy(game.path(), folder);
    ASSERT_EQ(detect_game(&folder), 0);
    ASSERT_EQ(state.listed_version, 0);
    // The empty tick belongs to the poll itself; then Tab moves to the second button and Enter
    // presses it.
    driver.keys_at_ticks = {0, KEY_TAB, KEY_ENTER};
    poll_step();
    poll_step();
    poll_step();
    ASSERT_EQ(message_history().size(), 1u);
    EXPECT_NE(message_history()[0].find("recognize"), std::string::npos);
    char line[32];
    // The line breaks at both ends make the search match a whole line: the game's sum, the version
    // and the name, with nothing before or after.
    std::snprintf(line, sizeof line, "\n0x%x 0x2917 my_quest\n", sum_of_game(folder)->sum);
    EXPECT_NE(test::read_file(home.file("korvel/korvel.conf")).find(line), std::string::npos)
        << test::read_file(home.file("korvel/korvel.conf"));

    // Detecting the same folder again plays the next start, which now finds the entry and takes
    // 0x2917 from it.
    ASSERT_EQ(detect_game(&folder), 0);
    EXPECT_EQ(state.listed_version, 0x2917);
    // Enter is ready in case a box does open, so the test would fail on the message count below
    // instead of waiting.
    driver.keys_at_ticks = {0, KEY_ENTER};
    poll_step();
    poll_step();
    EXPECT_EQ(message_history().size(), 1u);  // no second box
}

TEST_F(PollStep, TimedMessageCountsDown) {
    // Two polls bring the timer to 0, and the third must not take it below that.
    state.message_timer = 2;
    poll_step();
    poll_step();
    poll_step();
    EXPECT_EQ(state.message_timer, 0);
}

}  // namespace
}  // namespace korvel

namespace korvel {
namespace {

// Every wait needs the display; without one it fails in words instead of
// following a null pointer.
TEST(KeyWaits, WithoutADisplayEveryWaitFailsClearly) {
    // The reset comes without installing a driver, which leaves no display for the waits to use.
    start_fresh();
    EXPECT_THROW(poll_step(), std::logic_error);
    EXPECT_THROW(poll_key(), std::logic_error);
    EXPECT_THROW(wait_any_key(), std::logic_error);
}

TEST(KeyWaits, ConfirmTakesOnlyEnterEscOrAClickAndDropsOldKeys) {
    // later arrives one key per tick; the keys ahead of the expected one must be passed over.
    const struct { std::vector<int> later; int expected; } cases[] = {
        {{'a', KEY_UP, KEY_ESCAPE}, KEY_ESCAPE},
        {{'x', KEY_MOUSE_RIGHT, KEY_MOUSE_LEFT}, KEY_MOUSE_LEFT},
        {{KEY_ENTER}, KEY_ENTER},
    };
    for (const auto& c : cases) {
        // Each case needs its own reset and driver, or keys and state from the previous case would
        // carry over.
        start_fresh();
        recording_driver& driver = install_recording_driver();
        // If these were not thrown away, the first case would return KEY_ENTER at once instead of
        // waiting for Escape.
        driver.keys = {KEY_ENTER, KEY_ENTER};  // typed before the wait
        driver.keys_at_ticks.assign(c.later.begin(), c.later.end());
        EXPECT_EQ(wait_confirm(), c.expected);
    }
}

TEST(KeyWaits, AnyKeyTakesTheFirstNewKey) {
    start_fresh();
    recording_driver& driver = install_recording_driver();
    driver.keys = {'q'};
    // 'q' was typed before the wait and does not count, and 0 is a tick without a key, so 'z' on
    // the second tick ends the wait.
    driver.keys_at_ticks = {0, 'z', 'y'};
    EXPECT_EQ(wait_any_key(), 'z');
}

}  // namespace
}  // namespace korvel
