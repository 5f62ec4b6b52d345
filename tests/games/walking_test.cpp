#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_korvel.h"
#include "support/state_file.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

// Every script starts by confirming the unrecognised-game warning.
constexpr const char* CONFIRM_WARNING = "wait 5; key Enter; wait 40; ";

struct ego_state {
    int room = -1;
    int x = -1;
    int y = -1;
};

ego_state read_ego(const std::string& path) {
    const nlohmann::json dumped = test::read_state(path);
    return {dumped.at("room").get<int>(), dumped.at("ego").at("x").get<int>(), dumped.at("ego").at("y").get<int>()};
}

struct walk_run {
    int status = -1;
    ego_state before, after;
    std::string output;
};

// Runs the keys; "state BEFORE" and "state AFTER" in them name the two dumps.
// A settings line, when given, goes into the run's settings file.
walk_run walk(const std::string& game, std::string keys, const std::string& setting = "",
              const std::vector<std::string>& options = {}) {
    test::temp_dir home;
    if (!setting.empty()) {
        std::filesystem::create_directories(home.path() / ".config" / "korvel");
        std::ofstream(home.path() / ".config" / "korvel" / "settings") << setting << "\n";
    }
    for (const std::string name : {"BEFORE", "AFTER"}) {
        const std::string file = home.file(name + ".json");
        for (size_t at = keys.find(name); at != std::string::npos; at = keys.find(name, at + file.size()))
            keys.replace(at, name.size(), file);
    }
    std::vector<std::string> args = {"--headless", "--seed", "1", "--keys", keys};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(game);
    const auto result = test::run_korvel(args, home.str());
    if (result.status != 0) return {result.status, {}, {}, result.output};
    return {result.status, read_ego(home.file("BEFORE.json")), read_ego(home.file("AFTER.json")), result.output};
}

TEST(RealGameWalking, HoldingRightMovesEgo) {
    const std::string folder = test::shared_game("demoquest");
    if (folder.empty()) GTEST_SKIP() << "../shared/games/demoquest is not there";
    // The title waits for a key; room 2 puts ego at (85, 158).
    const walk_run run = walk(folder, std::string(CONFIRM_WARNING) + "key Enter; wait 40; state BEFORE; "
                                                                     "key Right; wait 20; state AFTER");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.before.room, 2);
    EXPECT_EQ(run.before.x, 85);
    EXPECT_GT(run.after.x, run.before.x);
    EXPECT_EQ(run.after.y, run.before.y);
}

// Buddhies starts in room 2 at the bottom of the screen; its top edge leads
// to room 4, which puts ego back at the bottom.
TEST(RealGameWalking, BuddhiesTopEdgeLeadsToRoomFourAtTheBottom) {
    const std::string folder = test::shared_game("buddhies");
    if (folder.empty()) GTEST_SKIP() << "../shared/games/buddhies is not there";
    const walk_run run = walk(folder, std::string(CONFIRM_WARNING) + "key Enter; wait 60; state BEFORE; "
                                                                     "key Up; wait 400; state AFTER");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.before.room, 2);
    EXPECT_EQ(run.after.room, 4);
    EXPECT_GE(run.after.y, 150);  // entered from the bottom, opposite the top edge
}

// DemoQuest's bedroom is left through its door ("open door" next to it);
// from the patio beyond it, below its railing, the right edge leads to
// room 6, which puts ego at (26, 159) on its left.
TEST(RealGameWalking, DemoQuestFromTheBedroomThroughThePatio) {
    const std::string folder = test::shared_game("demoquest");
    if (folder.empty()) GTEST_SKIP() << "../shared/games/demoquest is not there";
    const walk_run run = walk(folder, std::string(CONFIRM_WARNING) +
                                          "key Enter; wait 40; key Up; wait 90; key Right; wait 110; "
                                          "key Up; wait 46; key Right; wait 20; key Center; wait 4; state BEFORE; "
                                          "type open door; key Enter; wait 300; key Down; wait 50; key Right; wait 300; state AFTER");
    ASSERT_EQ(run.status, 0) << run.output;
    // posn(ego, 140, 87, 148, 93) is the door
    EXPECT_GE(run.before.x, 140);
    EXPECT_LE(run.before.x, 148);
    EXPECT_GE(run.before.y, 87);
    EXPECT_LE(run.before.y, 93);
    EXPECT_EQ(run.after.room, 6);
    EXPECT_LT(run.after.x, 40);  // a few steps in from the left, opposite the right edge
}

// DemoQuest's bedroom: the bed stands between ego, at (85, 158) at the
// bottom of the room, and the floor past its far corner by the back wall.
// A click there (play-area point (56, 96)) walks ego around the bed to
// it; the straight walk of ClickWalk=straight stops against the bed's
// side, 17 rows short, and so does --click-walk straight.
TEST(RealGameWalking, AClickBehindTheBedWalksAroundIt) {
    const std::string folder = test::shared_game("demoquest");
    if (folder.empty()) GTEST_SKIP() << "../shared/games/demoquest is not there";
    constexpr int TARGET_X = 56, TARGET_Y = 96;  // the click (112, 104) on the play area
    const std::string keys = std::string(CONFIRM_WARNING) + "key Enter; wait 40; state BEFORE; click 112 104; wait 300; state AFTER";
    const walk_run around = walk(folder, keys);
    ASSERT_EQ(around.status, 0) << around.output;
    EXPECT_EQ(around.before.room, 2);
    EXPECT_EQ(around.before.x, 85);
    EXPECT_EQ(around.after.room, 2);
    EXPECT_LE(std::abs(around.after.x - TARGET_X), 2);
    EXPECT_LE(std::abs(around.after.y - TARGET_Y), 2);
    std::vector<walk_run> straight_runs = {walk(folder, keys, "", {"--click-walk", "straight"})};
#ifndef _WIN32  // a Windows run keeps its settings elsewhere than in the test's home
    straight_runs.push_back(walk(folder, keys, "ClickWalk=straight"));
#endif
    for (const walk_run& straight : straight_runs) {
        ASSERT_EQ(straight.status, 0) << straight.output;
        EXPECT_EQ(straight.after.room, 2);
        EXPECT_GE(std::abs(straight.after.y - TARGET_Y) + std::abs(straight.after.x - TARGET_X), 10)
            << "the straight walk stops at the bed, at " << straight.after.x << "," << straight.after.y;
    }
}

}  // namespace
}  // namespace korvel
