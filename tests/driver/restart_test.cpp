#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "resources/resource_loader.h"
#include "support/game_folder.h"
#include "support/logic_assembler.h"
#include "support/run_korvel.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The game asks to restart in its third cycle. Confirmed once, it is
// unloaded, loaded with cleared variables and run again, so it asks again.
TEST(Restart, TheGameIsLoadedAndRunAgain) {
    test::game_folder game;
    game.add_resource(RES_LOGIC, 0, assemble_logic(R"(
        increment 200
        if equaln 200 3 { restart.game }
        return
    )"));
    game.add_objects({{"key", 1}});
    test::temp_dir home;
    const std::string state_file = home.file("state.json");
    const auto result = test::run_korvel(
        {"--headless", "--ticks", "60", "--keys", "wait 8;key Enter;wait 50", "--state", state_file, game.path()},
        home.str());
    ASSERT_EQ(result.status, 0) << result.output;
    const std::string json = test::read_file(state_file);
    EXPECT_EQ(count(json, "Restart game, or continue?"), 3u) << json;  // twice in messages, once open
    EXPECT_NE(json.find("\"window\": \" Restart game"), std::string::npos) << json;
    // Variable 200 counted up again from 0 after the restart, to 3.
    std::smatch vars;
    ASSERT_TRUE(std::regex_search(json, vars, std::regex(R"("vars": \[([^\]]*)\])")));
    std::stringstream list(vars[1].str());
    std::string value;
    for (int i = 0; i <= 200; ++i) std::getline(list, value, ',');
    EXPECT_EQ(std::stoi(value), 3) << json;
}

}  // namespace
}  // namespace korvel
