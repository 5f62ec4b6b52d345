#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "support/run_korvel.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

int room_of(const std::string& json) {
    std::smatch m;
    return std::regex_search(json, m, std::regex("\"room\": (\\d+),")) ? std::stoi(m[1].str()) : -1;
}

// In a real game the console reads the room number and sends the game to
// another room, which it is in once the console has closed again.
TEST(GameConsole, ReadsTheRoomAndChangesIt) {
    const std::string folder = test::shared_game("demoquest");
    if (folder.empty()) GTEST_SKIP() << "../shared/games/demoquest is not there";
    test::temp_dir home;
    const std::string before = home.file("before.json");
    const std::string after = home.file("after.json");
    const std::string keys = "wait 40; state " + before +
                             "; key `; type f5; key Enter; type v0; key Enter; type new.room 5; key Enter; "
                             "type help; key Enter; key `; wait 40";
    const auto run = test::run_korvel({"--headless", "--keys", keys, "--state", after, folder}, home.str());
    ASSERT_EQ(run.status, 0) << run.output;
    const int room = room_of(test::read_file(before));
    ASSERT_NE(room, 5);
    const std::string json = test::read_file(after);
    char answer[32];
    std::snprintf(answer, sizeof answer, "\"$v0\", \"%3d\", \"$new.room 5\"", room);
    EXPECT_NE(json.find(answer), std::string::npos) << json;
    EXPECT_TRUE(std::regex_search(json, std::regex("\"\\$f5\", \"(TRUE|FALSE)\", \"\\$v0\""))) << json;
    EXPECT_NE(json.find("\"help    List available commands\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"console_open\": false"), std::string::npos) << json;
    EXPECT_EQ(room_of(json), 5);
}

}  // namespace
}  // namespace korvel
