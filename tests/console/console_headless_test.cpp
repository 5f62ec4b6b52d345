#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "logic/logic_fixture.h"
#include "resources/resource_loader.h"
#include "support/game_folder.h"
#include "support/pixels.h"
#include "support/run_korvel.h"
#include "support/state_file.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

using lines = std::vector<std::string>;

// Whether the lines stand one after another in the console.
bool in_order(const lines& console, const lines& wanted) {
    return std::search(console.begin(), console.end(), wanted.begin(), wanted.end()) != console.end();
}

// A script opens the console with the back-quote key, types commands and
// closes it again: the state file holds the console's answers, and the
// room the console sent the game to.
TEST(ConsoleHeadless, AScriptTypesCommandsIntoTheConsole) {
    test::game_folder game;
    game.add_resource(RES_LOGIC, 0, assemble_logic("return"));
    game.add_resource(RES_LOGIC, 5, assemble_logic("return"));
    game.add_objects({{"key", 3}});
    test::temp_dir home;
    const std::string state_file = home.file("state.json");
    const std::string shot = home.file("open.png");
    const std::string keys = "wait 12; key `; type v0; key Enter; wait 10; shot " + shot +
                             "; type new.room 5; key Enter; type help; key Enter; key `; wait 12";
    const auto run = test::run_korvel({"--headless", "--keys", keys, "--state", state_file, game.path()}, home.str());
    ASSERT_EQ(run.status, 0) << run.output;
    const nlohmann::json state = test::read_state(state_file);
    EXPECT_EQ(state.at("room"), 5);
    EXPECT_EQ(state.at("console_open"), false);
    const lines console = test::state_console(state);
    ASSERT_EQ(console.size(), 128u);
    EXPECT_TRUE(in_order(console, {"$v0", "  0", "$new.room 5", "$help", "Command Description"})) << state;
    EXPECT_TRUE(in_order(console, {"where   Show the chain of logic calls", "$"})) << state;

    // The game shows through the open console in the dimmed half of the
    // palette (components 12..27, times 4), the text in yellow; below the
    // overlay the game's black is its own.
    const test::rgb_image image = test::read_png(shot);
    ASSERT_EQ(image.width * image.height, 320 * 200);
    const auto dimmed = [](const std::array<uint8_t, 3>& c) {
        return std::all_of(c.begin(), c.end(), [](uint8_t v) { return v >= 12 * 4 && v <= 27 * 4; });
    };
    const std::array<uint8_t, 3> yellow = {236, 236, 0};  // colour 14
    bool prompt_shown = false;
    for (int y = 0; y < 150; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::array<uint8_t, 3> c = image.pixel(x, y);
            ASSERT_TRUE(dimmed(c) || c == yellow) << x << "," << y;
            prompt_shown |= y >= 141 && y <= 148 && x < 8 && c == yellow;
        }
    }
    EXPECT_TRUE(prompt_shown);
    EXPECT_EQ(image.pixel(0, 150), (std::array<uint8_t, 3>{0, 0, 0}));
}

// quit ends the program at once with status 0.
TEST(ConsoleHeadless, QuitEndsTheRun) {
    test::game_folder game;
    game.add_resource(RES_LOGIC, 0, assemble_logic("increment 200 return"));
    game.add_objects({{"key", 3}});
    test::temp_dir home;
    const std::string state_file = home.file("state.json");
    const auto run = test::run_korvel(
        {"--headless", "--ticks", "2000", "--keys", "wait 12; key `; type quit; key Enter", "--state", state_file,
         game.path()},
        home.str());
    EXPECT_EQ(run.status, 0) << run.output;
    const nlohmann::json state = test::read_state(state_file);
    const lines console = test::state_console(state);
    EXPECT_EQ(lines(console.end() - 2, console.end()), (lines{"$quit", ""}));  // ended on its Enter
    // Logic 0 counts its cycles: the run ended long before its 2000 ticks.
    EXPECT_LT(test::state_var(state, 200), 100);
}

// The console open at start closes five ticks after the game starts,
// whatever the player pressed in those ticks: the keys reach the game, and
// so do those pressed while it slides up.
TEST(ConsoleHeadless, KeysAtStartGoToTheGameAndTheConsoleStillCloses) {
    test::game_folder game;
    game.add_resource(RES_LOGIC, 0, assemble_logic("if have.key { increment 200 } return"));
    game.add_objects({{"key", 3}});
    test::temp_dir home;
    const std::string state_file = home.file("state.json");
    const auto run = test::run_korvel(
        {"--headless", "--keys", "key Enter; wait 1; type a; wait 2; type x; wait 30", "--state", state_file, game.path()},
        home.str());
    ASSERT_EQ(run.status, 0) << run.output;
    const nlohmann::json state = test::read_state(state_file);
    EXPECT_EQ(state.at("console_open"), false);
    EXPECT_EQ(test::state_var(state, 200), 3);
    EXPECT_EQ(test::state_console(state).back(), "$");  // nothing was typed on the console's line
}

}  // namespace
}  // namespace korvel
