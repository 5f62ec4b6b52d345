/*
 * Runs the program on whole games and judges it from outside, by its exit status, its error output
 * and the state and log files it leaves. Each run gets a fresh temporary folder as its home, and
 * the files it is told to write go there too, so runs share nothing. A test that needs a shared
 * game skips itself when the folder is absent; only the last test needs no game at all.
 */
#include <gtest/gtest.h>

#include <regex>

#include "core/status.h"
#include "support/run_korvel.h"
#include "support/state_file.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

class RealGameBoot : public ::testing::TestWithParam<const char*> {};

// Every shared game loads and runs 500 ticks headless with status 0.
TEST_P(RealGameBoot, RunsFiveHundredTicks) {
    const std::string folder = test::shared_game(GetParam());
    if (folder.empty()) GTEST_SKIP() << "../shared/games/" << GetParam() << " is not there";
    test::temp_dir home;
    const std::string state_file = home.str() + "/state.json";
    const auto result = test::run_korvel(
        {"--headless", "--ticks", "500", "--seed", "1", "--state", state_file, folder}, home.str());
    EXPECT_EQ(result.status, 0) << result.output;
    // A run may end with status 0 and still leave no usable state, so the dump is read back as
    // well.
    EXPECT_TRUE(test::read_state(state_file).contains("room"));
}

INSTANTIATE_TEST_SUITE_P(SharedGames, RealGameBoot,
                         ::testing::Values("demoquest", "ltec", "buddhies", "origin", "rita"),
                         [](const auto& info) { return std::string(info.param); });

TEST(RealGameDemoQuest, StateAndLogAfterThreeHundredTicks) {
    const std::string folder = test::shared_game("demoquest");
    if (folder.empty()) GTEST_SKIP() << "../shared/games/demoquest is not there";
    test::temp_dir home;
    const std::string state_file = home.str() + "/s.json";
    const std::string log_file = home.str() + "/run.log";
    const auto result = test::run_korvel(
        {"--headless", "--ticks", "300", "--state", state_file, "--log", log_file, folder}, home.str());
    ASSERT_EQ(result.status, 0) << result.output;

    const nlohmann::json dumped = test::read_state(state_file);
    for (const char* key : {"room", "score", "vars", "flags", "input_mode", "game_id"})
        EXPECT_TRUE(dumped.contains(key)) << key << " missing from " << dumped;
    EXPECT_EQ(dumped.at("vars").size(), 256u) << dumped.at("vars");

    const std::string log = test::read_file(log_file);
    // The match ignores case because a game's files may be named in either; the dot stops at a
    // line's end, so the name must stand on the same line as the message.
    for (const char* dir : {"LOGDIR", "PICDIR", "VIEWDIR", "SNDDIR"})
        EXPECT_TRUE(std::regex_search(log, std::regex(std::string("Loading directory: .*") + dir, std::regex::icase)))
            << dir << " not in " << log;
    EXPECT_NE(log.find("Reading objects: 5 objects read."), std::string::npos) << log;
    EXPECT_NE(log.find("Loading dictionary:"), std::string::npos) << log;
}

// Past the title, the game is in room 2 and not in room 99: the run ends
// at the expect that says otherwise, naming it.
TEST(RealGameDemoQuest, AnExpectOfTheWrongRoomEndsTheRun) {
    const std::string folder = test::shared_game("demoquest");
    if (folder.empty()) GTEST_SKIP() << "../shared/games/demoquest is not there";
    test::temp_dir home;
    const std::string script = home.write("rooms.script", "wait 40\nkey Space\nwait 60\nexpect room 2\nexpect room 99\n");
    const auto result = test::run_korvel({"--headless", "--script", script, folder}, home.str());
    EXPECT_EQ(result.status, STATUS_EXPECT) << result.output;
    // The fourth line's expect holds and prints nothing; the fifth fails and is named by its
    // number. The whole error output is compared, so one more message would fail the test.
    EXPECT_EQ(result.errors, "korvel: " + script + ":5: expected room 99, found room 2\n");
}

// The empty temporary folder serves as both the home and the game argument, and the message has to
// name it.
TEST(RealGameCommandLine, FolderWithoutAGameGivesStatusThree) {
    test::temp_dir home;
    const auto result = test::run_korvel({"--headless", home.str()}, home.str());
    EXPECT_EQ(result.status, 3);
    EXPECT_NE(result.output.find(home.str()), std::string::npos) << result.output;
}

}  // namespace
}  // namespace korvel
