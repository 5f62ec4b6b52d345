#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/run_korvel.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

// The unrecognised-game warning as its window shows it: wrapped at 31 columns.
const std::string WARNING = "\"Korvel didn't recognize this\\u000agame and may execute it with an\\u000a"
                            "incorrect interpreter version.";

struct game_run {
    int status = -1;
    std::string json;
    std::string output;
};

game_run run_demoquest(const std::string& folder, const std::string& keys) {
    test::temp_dir home;
    const std::string state_file = home.str() + "/state.json";
    const auto result = test::run_korvel({"--headless", "--keys", keys, "--state", state_file, folder}, home.str());
    return {result.status, test::read_file(state_file), result.output};
}

std::string field(const std::string& json, const char* name) {
    std::smatch m;
    const std::regex pattern(std::string("\"") + name + "\": (null|\"[^\"]*\"|\\[[^\\]]*\\])");
    return std::regex_search(json, m, pattern) ? m[1].str() : "<missing>";
}

// DemoQuest's title waits for a key; room 2, the bedroom, turns the status
// line on. The warning box must be answered before the game goes on.
TEST(RealGameMessages, DemoQuestWarningIsAMessageWindow) {
    const std::string folder = test::shared_game("demoquest");
    if (folder.empty()) GTEST_SKIP() << "../shared/games/demoquest is not there";

    const game_run answered = run_demoquest(folder, "wait 5; key Enter; wait 40; key Space; wait 60");
    ASSERT_EQ(answered.status, 0) << answered.output;
    EXPECT_NE(answered.json.find("\"room\": 2,"), std::string::npos) << answered.json;
    EXPECT_EQ(field(answered.json, "window"), "null");
    const std::string messages = field(answered.json, "messages");
    EXPECT_EQ(messages.rfind("[" + WARNING, 0), 0u) << messages;
    EXPECT_EQ(messages.find(WARNING, 2), std::string::npos) << "the warning is shown once: " << messages;
    const std::string status = field(answered.json, "status_line");
    EXPECT_TRUE(std::regex_match(status, std::regex(R"(" Score:0 of \d+ +Sound:on  ")"))) << status;
    EXPECT_EQ(status.size(), 42u) << status;  // 40 characters in quotes

    const game_run waiting = run_demoquest(folder, "wait 60; key Space; wait 20");
    ASSERT_EQ(waiting.status, 0) << waiting.output;
    EXPECT_EQ(field(waiting.json, "window").rfind(WARNING, 0), 0u) << waiting.json;
    EXPECT_EQ(field(waiting.json, "status_line"), "null");
    EXPECT_NE(waiting.json.find("\"room\": 0,"), std::string::npos) << "no cycle runs while the box waits";
}

}  // namespace
}  // namespace korvel
