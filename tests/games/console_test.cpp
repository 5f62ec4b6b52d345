/*
 * Plays a key script against a real game to show that console commands read and change the running
 * game. One state dump is taken before the console opens and one at the end of the run. The first
 * supplies the room number that the console's answer in the second must match.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "support/run_korvel.h"
#include "support/state_file.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

// In a real game the console reads the room number and sends the game to
// another room, which it is in once the console has closed again.
TEST(GameConsole, ReadsTheRoomAndChangesIt) {
    const std::string folder = test::shared_game("demoquest");
    if (folder.empty()) GTEST_SKIP() << "../shared/games/demoquest is not there";
    test::temp_dir home;
    const std::string before = home.file("before.json");
    const std::string after = home.file("after.json");
    // The first backquote opens the console and the second closes it; the last wait gives the game
    // time to enter the new room.
    const std::string keys = "wait 40; state " + before +
                             "; key `; type f5; key Enter; type v0; key Enter; type new.room 5; key Enter; "
                             "type help; key Enter; key `; wait 40";
    const auto run = test::run_korvel({"--headless", "--keys", keys, "--state", after, folder}, home.str());
    ASSERT_EQ(run.status, 0) << run.output;
    const int room = test::read_state(before).at("room").get<int>();
    // Starting in room 5 would make the room change prove nothing.
    ASSERT_NE(room, 5);
    const nlohmann::json state = test::read_state(after);
    const std::vector<std::string> console = test::state_console(state);
    char shown[8];
    // Numbers are answered right-aligned in three columns, so room 2 reads as two blanks and a 2.
    std::snprintf(shown, sizeof shown, "%3d", room);
    const std::vector<std::string> answers = {"$v0", shown, "$new.room 5", "$help", "Command Description"};
    // The lines must follow each other directly, so new.room may print no answer of its own.
    EXPECT_NE(std::search(console.begin(), console.end(), answers.begin(), answers.end()), console.end()) << state;
    const auto f5 = std::find(console.begin(), console.end(), "$f5");
    ASSERT_NE(f5, console.end()) << state;
    EXPECT_TRUE(f5[1] == "TRUE" || f5[1] == "FALSE") << f5[1];
    EXPECT_NE(std::find(console.begin(), console.end(), "help    List available commands"), console.end());
    EXPECT_EQ(state.at("console_open"), false);
    EXPECT_EQ(state.at("room"), 5);
}

}  // namespace
}  // namespace korvel
