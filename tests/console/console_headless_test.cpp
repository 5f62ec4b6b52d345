#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "logic/logic_fixture.h"
#include "support/game_folder.h"
#include "support/png_reader.h"
#include "support/run_korvel.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

// A script opens the console with the back-quote key, types commands and
// closes it again: the state file holds the console's answers, and the
// room the console sent the game to.
TEST(ConsoleHeadless, AScriptTypesCommandsIntoTheConsole) {
    test::game_folder game;
    game.add_resource(RES_LOGIC, 0, assemble_logic("if equaln 0 5 { assignn 200 1 } return"));
    game.add_resource(RES_LOGIC, 5, assemble_logic("return"));
    game.add_objects({{"key", 3}});
    test::temp_dir home;
    const std::string state_file = home.file("state.json");
    const std::string shot = home.file("open.png");
    const std::string keys = "wait 12; key `; type v0; key Enter; wait 10; shot " + shot +
                             "; type new.room 5; key Enter; type help; key Enter; key `; wait 12";
    const auto run = test::run_korvel({"--headless", "--keys", keys, "--state", state_file, game.path()}, home.str());
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string json = test::read_file(state_file);
    EXPECT_NE(json.find("\"room\": 5,"), std::string::npos) << json;
    EXPECT_NE(json.find("\"console_open\": false"), std::string::npos) << json;
    EXPECT_NE(json.find("\"$v0\", \"  0\", \"$new.room 5\", \"$help\", \"Command Description\""), std::string::npos)
        << json;
    EXPECT_NE(json.find("\"ver     Show interpreter version\", \"$\""), std::string::npos) << json;

    // The game shows through the open console in the dimmed half of the
    // palette (components 12..27, times 4), the text in yellow; below the
    // overlay the game's black is its own.
    int width = 0;
    int height = 0;
    const std::vector<uint8_t> rgb = test::read_rgb(shot, width, height);
    ASSERT_EQ(width * height, 320 * 200);
    const auto colour = [&](int x, int y) {
        const size_t at = size_t(y * width + x) * 3;
        return std::vector<int>{rgb[at], rgb[at + 1], rgb[at + 2]};
    };
    const auto dimmed = [](const std::vector<int>& c) {
        for (const int component : c)
            if (component < 12 * 4 || component > 27 * 4) return false;
        return true;
    };
    const std::vector<int> yellow = {236, 236, 0};  // colour 14
    bool prompt_shown = false;
    for (int y = 0; y < 150; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::vector<int> c = colour(x, y);
            ASSERT_TRUE(dimmed(c) || c == yellow) << x << "," << y << ": " << c[0] << " " << c[1] << " " << c[2];
            prompt_shown |= y >= 141 && y <= 148 && x < 8 && c == yellow;
        }
    }
    EXPECT_TRUE(prompt_shown);
    EXPECT_EQ(colour(0, 150), (std::vector<int>{0, 0, 0}));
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
    const std::string json = test::read_file(state_file);
    EXPECT_NE(json.find("\"$quit\""), std::string::npos) << json;
    // Logic 0 counts its cycles: the run ended long before its 2000 ticks.
    const size_t vars = json.find("\"vars\": [");
    ASSERT_NE(vars, std::string::npos) << json;
    std::string value;
    std::istringstream list(json.substr(vars + 9));
    for (int n = 0; n <= 200; ++n) std::getline(list, value, ',');
    EXPECT_LT(std::stoi(value), 100) << json;
}

}  // namespace
}  // namespace korvel
