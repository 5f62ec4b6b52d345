#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "resources/resource_loader.h"
#include "support/game_folder.h"
#include "logic_compiler.h"
#include "support/run_korvel.h"
#include "support/state_file.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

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
    const nlohmann::json dumped = test::read_state(state_file);
    const auto asks = [](const std::string& text) { return text.find("Restart game, or continue?") != std::string::npos; };
    const std::vector<std::string> messages = test::state_messages(dumped);
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(), asks), 2) << dumped.at("messages");
    ASSERT_TRUE(dumped.at("window").is_string()) << dumped;
    EXPECT_EQ(test::game_text(dumped.at("window")).rfind(" Restart game", 0), 0u) << dumped.at("window");
    EXPECT_TRUE(asks(test::game_text(dumped.at("window"))));
    // Variable 200 counted up again from 0 after the restart, to 3.
    EXPECT_EQ(test::state_var(dumped, 200), 3) << dumped.at("vars");
}

}  // namespace
}  // namespace korvel
