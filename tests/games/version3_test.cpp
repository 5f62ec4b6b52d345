// Every shared game packed to version 3 by agi-pack (everything compressed,
// pictures nibble-packed, three volumes, a lower-case prefix) plays exactly
// as the version 2 original: the same screen at every tick, the same state,
// the same pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/run_korvel.h"
#include "support/state_file.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

constexpr int TICKS = 2000;
constexpr int STATE_EVERY = 100;
// The console shows the loading lines, which name each layout's files, until
// it has slid away a few ticks after the game started; from this tick on the
// screens must be the same.
constexpr int CONSOLE_GONE = 20;

struct game_script {
    const char* game;
    // Script lines; a typed line is given whole and typed a character a tick.
    std::vector<std::string> steps;
};

// Walking, typing and rooms changing in each game: DemoQuest through its
// bedroom door to the patio and on to room 6, Buddhies from room 2 through
// its top edge, the others through their introductions and about the room.
const std::vector<std::string> WANDER = {
    "wait 40", "key Space", "wait 10", "key Enter", "wait 10", "key Enter", "wait 10", "key Enter", "wait 10",
    "key Enter", "wait 10", "key Enter", "wait 10", "key Enter", "wait 10", "key Enter", "wait 30",
    "type look", "key Enter", "wait 30", "key Enter", "wait 20", "key Left", "wait 300", "key Up", "wait 300",
    "key Right", "wait 300", "key Down", "wait 300"};
const game_script SCRIPTS[] = {
    {"demoquest",
     {"wait 5", "key Enter", "wait 40", "key Enter", "wait 40", "key Up", "wait 90", "key Right", "wait 110",
      "key Up", "wait 46", "key Right", "wait 20", "key Center", "wait 4", "type open door", "key Enter",
      "wait 300", "key Down", "wait 50", "key Right", "wait 300"}},
    {"buddhies", {"wait 5", "key Enter", "wait 60", "type look", "key Enter", "wait 30", "key Enter", "wait 20",
                  "key Up", "wait 400"}},
    {"ltec", WANDER},
    {"origin", WANDER},
    {"rita", WANDER},
};

void PrintTo(const game_script& script, std::ostream* out) { *out << script.game; }

// The script with a shot after every tick and a state after the first tick
// and every STATE_EVERY ticks, until TICKS have passed.
std::string frame_script(const game_script& game, const std::string& out) {
    std::vector<std::string> ticks;  // the commands that let one tick pass
    for (const std::string& step : game.steps) {
        if (step.rfind("wait ", 0) == 0) {
            for (int k = std::stoi(step.substr(5)); k > 0; --k) ticks.push_back("wait 1");
        } else if (step.rfind("type ", 0) == 0) {
            for (const char c : step.substr(5)) ticks.push_back(c == ' ' ? "key Space" : std::string("type ") + c);
        } else {
            ticks.push_back(step);
        }
    }
    while (ticks.size() < size_t(TICKS)) ticks.push_back("wait 1");
    std::string script;
    for (size_t t = 0; t < ticks.size(); ++t) {
        char name[32];
        std::snprintf(name, sizeof name, "/f%04zu.png", t);
        script += ticks[t] + "\nshot " + out + name + "\n";
        if (t == 0 || t + 1 == CONSOLE_GONE || (t + 1) % STATE_EVERY == 0)
            script += "state " + out + "/s" + std::to_string(t + 1) + ".json\n";
    }
    return script;
}

std::vector<std::string> file_names(const std::string& folder) {
    const std::set<std::string> names = test::names_in(folder);
    return {names.begin(), names.end()};
}

class RealGameVersion3 : public ::testing::TestWithParam<game_script> {
protected:
    void SetUp() override {
        original = test::shared_game(GetParam().game);
        if (original.empty()) GTEST_SKIP() << "../shared/games/" << GetParam().game << " is not there";
        packed = work.file("packed");
        const auto run = test::run_agi_pack(
            {"--prefix", "kv", "--compress", "all", "--nibble", "all", "--volumes", "3", original, packed}, work.str());
        ASSERT_EQ(run.status, 0) << run.output;
    }

    test::temp_dir work;
    std::string original, packed;
};

TEST_P(RealGameVersion3, PacksIntoPrefixedFilesAndThreeVolumes) {
    const std::vector<std::string> names = file_names(packed);
    EXPECT_EQ(names, (std::vector<std::string>{"kvdir", "kvvol.0", "kvvol.1", "kvvol.2", "object", "words.tok"}));
}

TEST_P(RealGameVersion3, PlaysFrameForFrameAsTheOriginal) {
    const std::string runs[] = {"v2", "v3"};
    std::vector<test::korvel_process> processes;
    for (const std::string& name : runs) {
        const std::string out = work.file(name);
        std::filesystem::create_directories(out + "/home");
        std::ofstream(out + "/script.txt") << frame_script(GetParam(), out + "/frames");
        std::filesystem::create_directories(out + "/frames");
        processes.push_back(test::start_korvel({"--headless", "--seed", "5", "--script", out + "/script.txt",
                                                "--log", out + "/log.txt", name == "v2" ? original : packed},
                                               out + "/home"));
    }
    for (size_t k = 0; k < processes.size(); ++k) {
        const auto result = test::wait_korvel(processes[k]);
        ASSERT_EQ(result.status, 0) << runs[k] << ": " << result.output;
    }
    const std::string v3_log = test::read_file(work.file("v3/log.txt"));
    EXPECT_NE(v3_log.find("Emulating Sierra AGI v3.002.149\n"), std::string::npos) << v3_log;
    // Not in the list of known games: a headless run logs the warning.
    EXPECT_NE(v3_log.find("Korvel didn't recognize this game"), std::string::npos) << v3_log;

    const std::vector<std::string> frames = file_names(work.file("v2/frames"));
    ASSERT_GE(frames.size(), size_t(TICKS + 2 + TICKS / STATE_EVERY));
    EXPECT_EQ(file_names(work.file("v3/frames")), frames);
    EXPECT_EQ(test::read_state(work.file("v3/frames/s" + std::to_string(CONSOLE_GONE) + ".json")).at("console_open"),
              false);
    std::set<int> rooms;
    for (const std::string& name : frames) {
        const std::string v2 = work.file("v2/frames/" + name);
        const std::string v3 = work.file("v3/frames/" + name);
        if (name.ends_with(".json")) {
            const nlohmann::json state = test::read_state(v2);
            ASSERT_EQ(test::without_console(state), test::without_console(test::read_state(v3)))
                << GetParam().game << ": " << name;
            rooms.insert(state.at("room").get<int>());
            continue;
        }
        if (std::stoi(name.substr(1, 4)) < CONSOLE_GONE) continue;
        const std::string bytes = test::read_file(v2);
        ASSERT_FALSE(bytes.empty()) << name;
        ASSERT_TRUE(bytes == test::read_file(v3)) << GetParam().game << ": " << name;
    }
    EXPECT_GE(rooms.size(), 2u) << "the script never leaves the first room";
}

TEST_P(RealGameVersion3, RendersTheSamePictures) {
    for (const auto& [name, folder] : {std::pair{"v2", original}, std::pair{"v3", packed}}) {
        const auto run = test::run_korvel({"--render-picture", "all", "--out", work.file(std::string("pictures-") + name),
                                           folder},
                                          work.str());
        ASSERT_EQ(run.status, 0) << name << ": " << run.output;
    }
    const std::vector<std::string> pictures = file_names(work.file("pictures-v2"));
    ASSERT_FALSE(pictures.empty());
    EXPECT_EQ(file_names(work.file("pictures-v3")), pictures);
    for (const std::string& name : pictures) {
        EXPECT_TRUE(test::read_file(work.file("pictures-v2/" + name)) ==
                    test::read_file(work.file("pictures-v3/" + name)))
            << GetParam().game << ": " << name;
    }
}

// A saved game of the version 3 copy restores as one of the original does:
// Buddhies saves with F5 in its temple (room 4) and restores with F7 after
// ego walked back down.
TEST(RealGameVersion3Saving, RestoresAsTheOriginal) {
    const std::string original = test::shared_game("buddhies");
    if (original.empty()) GTEST_SKIP() << "../shared/games/buddhies is not there";
    test::temp_dir work;
    const std::string packed = work.file("packed");
    ASSERT_EQ(test::run_agi_pack({"--prefix", "bud", original, packed}, work.str()).status, 0);
    const std::string keys =
        "wait 5; key Enter; wait 60; key Up; wait 400; key Enter; wait 30; key Enter; wait 30; key Enter; wait 30; "
        "key Enter; wait 30; key Enter; wait 30; key F5; wait 10; key Enter; wait 10; key Enter; wait 10; key Enter; "
        "wait 10; key Down; wait 300; state @walked.json; key F7; wait 10; key Enter; wait 10; key Enter; wait 30; "
        "state @restored.json";
    nlohmann::json walked[2], restored[2];
    for (int k = 0; k < 2; ++k) {
        const std::string home = work.file(k == 0 ? "v2" : "v3");
        std::filesystem::create_directories(home);
        const std::string script = std::regex_replace(keys, std::regex("@"), home + "/");
        const auto run = test::run_korvel({"--headless", "--seed", "1", "--keys", script, k == 0 ? original : packed},
                                          home);
        ASSERT_EQ(run.status, 0) << run.output;
        walked[k] = test::read_state(home + "/walked.json");
        restored[k] = test::read_state(home + "/restored.json");
        for (nlohmann::json* s : {&walked[k], &restored[k]}) s->erase("save_slots");  // the times of two runs
    }
    EXPECT_EQ(walked[1].at("room"), 2);
    EXPECT_EQ(restored[1].at("room"), 4);
    EXPECT_EQ(test::without_console(walked[1]), test::without_console(walked[0]));
    EXPECT_EQ(test::without_console(restored[1]), test::without_console(restored[0]));
}

INSTANTIATE_TEST_SUITE_P(SharedGames, RealGameVersion3, ::testing::ValuesIn(SCRIPTS),
                         [](const auto& info) { return std::string(info.param.game); });

}  // namespace
}  // namespace korvel
