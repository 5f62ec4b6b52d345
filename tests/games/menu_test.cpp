#include <gtest/gtest.h>

#include <string>

#include "core/game_state.h"
#include "driver/cycle.h"
#include "driver/program.h"
#include "graphics/text.h"
#include "input/input_mode.h"
#include "input/keys.h"
#include "logic/logic_fixture.h"
#include "support/run_korvel.h"
#include "support/state_file.h"
#include "support/temp_dir.h"
#include "ui/menu.h"
#include "ui/message_window.h"

namespace korvel {
namespace {

// Country of Origin builds five menus in logic 0, from File to Help; the
// first item of Help, "About", is controller 21, which prints the game's
// credits.
constexpr int ABOUT_CONTROLLER = 21;
constexpr char ABOUT_TEXT[] = "country of origin i";  // as the compiled game spells it

// Whether one of the run's message windows held the credits.
bool shows_about(const nlohmann::json& dumped) {
    for (const std::string& message : test::state_messages(dumped))
        if (message.find(ABOUT_TEXT) != std::string::npos) return true;
    return false;
}

bool history_has(const std::string& text) {
    for (const std::string& message : message_history())
        if (message.find(text) != std::string::npos) return true;
    return false;
}

class RealGameMenu : public logic_test {
protected:
    void SetUp() override {
        logic_test::SetUp();
        folder = test::shared_game("origin");
        if (folder.empty()) GTEST_SKIP() << "../shared/games/origin is not there";
        ASSERT_EQ(detect_game(&folder), 0);
        ASSERT_EQ(load_game(), 0);
        state.listed_version = -1;  // no warning box to confirm
        // As a run begins.
        state.clock_on = 1;
        state.graphics_mode = 1;
        state.input_mode = input_none;
        state.input_row = 22;
        set_var(10, 2);
    }
    void TearDown() override { unload_game(); }
    std::string folder;
};

TEST_F(RealGameMenu, OriginsMenuFiresTheAboutItem) {
    run_cycle();  // room 0 builds the menu and goes to the intro
    ASSERT_EQ(menus().size(), 5u);
    EXPECT_EQ(menus()[0].title, "File");
    EXPECT_EQ(menus()[4].title, "Help");
    EXPECT_EQ(menus()[0].items[2].enabled, 0);  // the separator
    set_flag(14, 1);  // the intro sets it at the player's first key
    set_input_mode(input_menu);
    menu_key(0);
    menu_key(KEY_LEFT);  // from File round to Help
    menu_key(KEY_ENTER);
    EXPECT_EQ(state.key_map_scan[ABOUT_CONTROLLER].fired, 1);
    EXPECT_EQ(state.input_mode, input_none);
    driver->keys_at_ticks = {0, 0, KEY_ENTER};
    run_cycle();
    EXPECT_TRUE(history_has(ABOUT_TEXT));
    unload_game();
    EXPECT_TRUE(menus().empty());
}

// The whole way through the program: the intro takes a key and shows its
// seven pages, then the menu is opened and About chosen, each way a player
// may do it.
struct about_case {
    const char* name;
    const char* keys;  // after the intro
};

class RealGameMenuHeadless : public ::testing::TestWithParam<about_case> {};

TEST_P(RealGameMenuHeadless, AboutPrintsTheCredits) {
    const std::string folder = test::shared_game("origin");
    if (folder.empty()) GTEST_SKIP() << "../shared/games/origin is not there";
    test::temp_dir home;
    const std::string state_file = home.str() + "/state.json";
    std::string keys = "wait 40; key Space; wait 10";
    for (int page = 0; page < 7; ++page) keys += "; key Enter; wait 10";
    keys += GetParam().keys;
    const auto result = test::run_korvel(
        {"--headless", "--keys", keys, "--state", state_file, folder}, home.str());
    ASSERT_EQ(result.status, 0) << result.output;
    const nlohmann::json dumped = test::read_state(state_file);
    EXPECT_TRUE(shows_about(dumped)) << dumped.at("messages");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RealGameMenuHeadless,
    ::testing::Values(
        // Esc, bound to the menu by the game, then Left to Help and Enter.
        about_case{"EscOpensOriginsMenu", "; wait 20; key Esc; wait 10; key Left; wait 5; key Enter; wait 20"},
        // Two scripted clicks, each pressed and let go within a tick: one on
        // the Help title (text column 27), one on its first item, About.
        about_case{"QuickClicksOnHelpAndAbout", "; wait 20; click 220 2; wait 5; click 220 20; wait 20"}),
    [](const ::testing::TestParamInfo<about_case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvel
