/*
 * Plays a real game up to its first room and checks what the player would see there, along with
 * the log. A helper runs the program and gathers its results into one record, so the test itself
 * only compares values.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/run_korvel.h"
#include "support/state_file.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

struct game_run {
    int status = -1;
    nlohmann::json state;
    // Holds the log after a successful run, but the program's own output after a failed one.
    std::string output;
};

game_run run_demoquest(const std::string& folder, const std::string& keys) {
    test::temp_dir home;
    const std::string state_file = home.str() + "/state.json";
    const std::string log_file = home.str() + "/run.log";
    const auto result = test::run_korvel(
        {"--headless", "--keys", keys, "--state", state_file, "--log", log_file, folder}, home.str());
    // A failed run may have left no files to read, so the state stays empty.
    if (result.status != 0) return {result.status, {}, result.output};
    return {result.status, test::read_state(state_file), test::read_file(log_file)};
}

// DemoQuest's title waits for a key; room 2, the bedroom, turns the status
// line on. The list shipped with Korvel knows the game by its sum.
TEST(RealGameMessages, DemoQuestReachesItsFirstRoomWithTheStatusLine) {
    const std::string folder = test::shared_game("demoquest");
    if (folder.empty()) GTEST_SKIP() << "../shared/games/demoquest is not there";

    const game_run run = run_demoquest(folder, "wait 40; key Space; wait 60");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.state.at("room"), 2);
    // JSON null means that no message window is open.
    EXPECT_EQ(run.state.at("window"), nullptr);
    EXPECT_NE(run.output.find("AGI game detected: DemoQuest\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Korvel didn't recognize this game"), std::string::npos) << run.output;
    ASSERT_TRUE(run.state.at("status_line").is_string()) << run.state;
    const std::string status = test::game_text(run.state.at("status_line"));
    // The maximum score and the width of the gap are left open; the 40-column length is checked
    // separately.
    EXPECT_TRUE(std::regex_match(status, std::regex(R"( Score:0 of \d+ +Sound:on  )"))) << status;
    EXPECT_EQ(status.size(), 40u) << status;
}

}  // namespace
}  // namespace korvel
