// Saving and restoring a real game as its player does: Buddhies binds Save
// to F5 and Restore to F7. Its first room (2) leads up to the temple (room
// 4), where the master's greeting takes five messages; Down leads back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/pixels.h"
#include "support/run_korvel.h"
#include "support/state_file.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

constexpr const char* TO_THE_TEMPLE =
    "wait 5; key Enter; wait 60; key Up; wait 400; "
    "key Enter; wait 30; key Enter; wait 30; key Enter; wait 30; key Enter; wait 30; key Enter; wait 30; ";
// The slot dialog (Enter takes the first slot), the description (Enter
// takes the one offered) and "Game saved." each wait for Enter; restoring,
// the dialog and "Game loaded.".
constexpr const char* SAVE = "key F5; wait 10; key Enter; wait 10; key Enter; wait 10; key Enter; wait 10; ";
constexpr const char* RESTORE = "key F7; wait 10; key Enter; wait 10; key Enter; wait 10; ";
constexpr int PLAY_AREA_TOP = 8, PLAY_AREA_ROWS = 168;
// The master walks about right of frame column 220; ego and the rest of the
// temple stand still left of it.
constexpr int STILL_COLUMNS = 220;

struct snapshot {
    int room = -1, score = -1, x = -1, y = -1;
    nlohmann::json vars;
    std::vector<std::string> messages;
};

snapshot read_snapshot(const std::string& path) {
    const nlohmann::json dumped = test::read_state(path);
    if (dumped.empty()) return {};
    return {dumped.at("room").get<int>(), dumped.at("score").get<int>(), dumped.at("ego").at("x").get<int>(),
            dumped.at("ego").at("y").get<int>(), dumped.at("vars"), test::state_messages(dumped)};
}

bool holds(const std::vector<std::string>& messages, const std::string& text) {
    return std::find(messages.begin(), messages.end(), text) != messages.end();
}

// The share of play-area pixels left of the master that differ between two
// shots.
double play_area_difference(const std::string& a, const std::string& b) {
    const test::rgb_image pa = test::read_png(a);
    const test::rgb_image pb = test::read_png(b);
    if (pa.rgb.empty() || pa.width != pb.width || pa.height != pb.height) return 1;
    int differing = 0;
    for (int y = PLAY_AREA_TOP; y < PLAY_AREA_TOP + PLAY_AREA_ROWS; ++y)
        for (int x = 0; x < STILL_COLUMNS; ++x) differing += pa.pixel(x, y) != pb.pixel(x, y);
    return double(differing) / double(PLAY_AREA_ROWS * STILL_COLUMNS);
}

class RealGameSaving : public ::testing::Test {
protected:
    void SetUp() override {
        folder = test::shared_game("buddhies");
        if (folder.empty()) GTEST_SKIP() << "../shared/games/buddhies is not there";
    }
    // Runs the keys; "@NAME" in them becomes a file in the home folder.
    test::run_result play(std::string keys) {
        keys = std::regex_replace(keys, std::regex("@"), home.str() + "/");
        return test::run_korvel({"--headless", "--seed", "1", "--keys", keys, folder}, home.str());
    }
    std::string at(const std::string& name) const { return home.str() + "/" + name; }
    // Buddhies sets no game id: its folder is named from its content, "_"
    // and eight hexadecimal digits; "" until a save made it.
    std::string save_file() const { return game_folder(home.str()) + "/00000000.sav"; }
    static std::string game_folder(const std::string& home) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(home + "/.korvel", error))
            if (entry.path().filename().string().size() == 9) return entry.path().string();
        return "";
    }

    std::string folder;
    test::temp_dir home;
};

TEST_F(RealGameSaving, RestoreTakesEgoBackToTheRoomAndPlaceOfTheSave) {
    const auto run = play(std::string(TO_THE_TEMPLE) + "key Left; wait 12; key Center; wait 3; " +
                          "state @saved.json; shot @saved.png; " + SAVE + "key Down; wait 200; " +
                          "state @away.json; shot @away.png; " + RESTORE + "state @restored.json; shot @restored.png");
    ASSERT_EQ(run.status, 0) << run.output;
    const snapshot saved = read_snapshot(at("saved.json"));
    const snapshot away = read_snapshot(at("away.json"));
    const snapshot restored = read_snapshot(at("restored.json"));
    ASSERT_EQ(saved.room, 4);
    ASSERT_EQ(away.room, 2);
    EXPECT_EQ(restored.room, saved.room);
    EXPECT_EQ(restored.x, saved.x);
    EXPECT_EQ(restored.y, saved.y);
    EXPECT_EQ(restored.score, saved.score);
    EXPECT_TRUE(holds(restored.messages, "Game loaded."));
    // The room, with ego in it, looks exactly as it did.
    EXPECT_GT(play_area_difference(at("saved.png"), at("away.png")), 0.3);
    EXPECT_EQ(play_area_difference(at("saved.png"), at("restored.png")), 0.0);
    EXPECT_EQ(test::read_file(save_file()).substr(0, 8), std::string("Korvel:\0", 8));
}

TEST_F(RealGameSaving, AFileCutInHalfIsRefusedAndTheGameGoesOn) {
    ASSERT_EQ(play(std::string(TO_THE_TEMPLE) + SAVE).status, 0);
    std::string bytes = test::read_file(save_file());
    ASSERT_GT(bytes.size(), 8u);
    bytes.resize(bytes.size() / 2);
    fs::rename(home.write("half", bytes), save_file());

    const auto run = play(std::string(TO_THE_TEMPLE) + "key Down; wait 200; state @before.json; " + RESTORE +
                          "state @after.json");
    ASSERT_EQ(run.status, 0) << run.output;
    const snapshot before = read_snapshot(at("before.json"));
    const snapshot after = read_snapshot(at("after.json"));
    EXPECT_EQ(after.room, before.room);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(after.vars, before.vars);
    EXPECT_TRUE(holds(after.messages, "Error loading game."));
    EXPECT_EQ(test::read_file(save_file()), bytes);  // a refused file is left alone
}

// While a run saves over and over, the file is never missing or short, not
// even when the run is killed in the middle of a save.
TEST_F(RealGameSaving, AKilledRunNeverLeavesAShortSavedGame) {
    std::string script = "wait 5\nkey Enter\nwait 60\n";
    for (int i = 0; i < 3000; ++i) script += "key F5\nwait 1\nkey Enter\nwait 1\nkey Enter\nwait 1\nkey Enter\nwait 1\n";
    const std::string script_file = home.write("saves.txt", script);
    const auto run = test::start_korvel({"--headless", "--script", script_file, folder}, home.str());
    std::string first;
    for (int i = 0; i < 3000 && first.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        first = test::read_file(save_file());
    }
    ASSERT_FALSE(first.empty()) << "no save completed";
    for (int i = 0; i < 200; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::string now = test::read_file(save_file());
        ASSERT_EQ(now.size(), first.size()) << "after " << i << " looks";
        ASSERT_EQ(now.substr(0, 8), first.substr(0, 8));
    }
    test::kill_korvel(run);
    test::wait_korvel(run);
    EXPECT_EQ(test::read_file(save_file()).size(), first.size());
}

// Neither DemoQuest nor Buddhies sets a game id. Each keeps its saved game
// in a folder of its own: saving one never costs the other its save.
TEST_F(RealGameSaving, TwoGamesWithoutAnIdKeepTheirOwnSaves) {
    const std::string demoquest = test::shared_game("demoquest");
    if (demoquest.empty()) GTEST_SKIP() << "../shared/games/demoquest is not there";
    const std::string into_room_two = "wait 5; key Enter; wait 60; ";
    const auto run = [&](const std::string& game, const std::string& keys) {
        const auto result = test::run_korvel(
            {"--headless", "--seed", "1", "--keys", std::regex_replace(keys, std::regex("@"), home.str() + "/"), game},
            home.str());
        EXPECT_EQ(result.status, 0) << result.output;
    };
    run(demoquest, into_room_two + "key Right; wait 20; key Center; wait 2; state @dq_saved.json; " + SAVE);
    run(folder, std::string(TO_THE_TEMPLE) + "state @bu_saved.json; " + SAVE);
    run(demoquest, into_room_two + RESTORE + "state @dq_restored.json");
    run(folder, std::string(TO_THE_TEMPLE) + "key Down; wait 200; " + RESTORE + "state @bu_restored.json");
    for (const char* game : {"dq", "bu"}) {
        SCOPED_TRACE(game);
        const snapshot saved = read_snapshot(at(std::string(game) + "_saved.json"));
        const snapshot restored = read_snapshot(at(std::string(game) + "_restored.json"));
        EXPECT_TRUE(holds(restored.messages, "Game loaded.")) << ::testing::PrintToString(restored.messages);
        EXPECT_EQ(restored.room, saved.room);
        EXPECT_EQ(restored.x, saved.x);
        EXPECT_EQ(restored.y, saved.y);
    }
    EXPECT_EQ(test::names_in(home.str() + "/.korvel").size(), 2u);
}

}  // namespace
}  // namespace korvel
