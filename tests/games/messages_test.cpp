#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/run_korvel.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

struct game_run {
    int status = -1;
    std::string json;
    std::string output;
};

game_run run_demoquest(const std::string& folder, const std::string& keys) {
    test::temp_dir home;
    const std::string state_file = home.str() + "/state.json";
    const std::string log_file = home.str() + "/run.log";
    const auto result = test::run_korvel(
        {"--headless", "--keys", keys, "--state", state_file, "--log", log_file, folder}, home.str());
    return {result.status, test::read_file(state_file), test::read_file(log_file)};
}

std::string field(const std::string& json, const char* name) {
    std::smatch m;
    const std::regex pattern(std::string("\"") + name + "\": (null|\"[^\"]*\"|\\[[^\\]]*\\])");
    return std::regex_search(json, m, pattern) ? m[1].str() : "<missing>";
}

// DemoQuest's title waits for a key; room 2, the bedroom, turns the status
// line on. The list shipped with Korvel knows the game by its sum.
TEST(RealGameMessages, DemoQuestReachesItsFirstRoomWithTheStatusLine) {
    const std::string folder = test::shared_game("demoquest");
    if (folder.empty()) GTEST_SKIP() << "../shared/games/demoquest is not there";

    const game_run run = run_demoquest(folder, "wait 40; key Space; wait 60");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.json.find("\"room\": 2,"), std::string::npos) << run.json;
    EXPECT_EQ(field(run.json, "window"), "null");
    EXPECT_NE(run.output.find("AGI game detected: DemoQuest\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Korvel didn't recognize this game"), std::string::npos) << run.output;
    const std::string status = field(run.json, "status_line");
    EXPECT_TRUE(std::regex_match(status, std::regex(R"(" Score:0 of \d+ +Sound:on  ")"))) << status;
    EXPECT_EQ(status.size(), 42u) << status;  // 40 characters in quotes
}

}  // namespace
}  // namespace korvel
