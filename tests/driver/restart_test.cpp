#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "resources/resource_loader.h"
#include "support/game_folder.h"
#include "logic_compiler.h"
#include "picture_compiler.h"
#include "view_compiler.h"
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

// A game whose ego swims in its second room, and which restarts there. The
// restart leaves nothing of that room behind: at the title (its prompt
// drawn, black below the texts) and back in the room (ego in its own view,
// variable 16 given the view ego has in a fresh game), the state and the
// screen are those of a fresh start at the same point.
TEST(Restart, LeavesNothingOfTheGameBehind) {
    test::game_folder game;
    game.add_resource(RES_LOGIC, 0, assemble_logic(R"(
        if equaln 0 0 {
            if !isset 210 {
                set 210
                assignn 10 1
                set.string 0 ">"
                accept.input
                display 10 12 "The Moat"
            }
            increment 211
            if equaln 211 25 { new.room 1 }
            return
        }
        if isset 5 {
            assignn 212 1
            load.pic 212
            draw.pic 212
            show.pic
            load.view 0
            load.view 1
            animate.obj 0
            position 0 40 150
            draw 0
            set.view 0 0
        }
        increment 213
        if equaln 213 10 {
            set.view 0 1
            assignn 6 3
        }
        if equaln 213 20 { restart.game }
        return
    )"));
    game.add_resource(RES_LOGIC, 1, assemble_logic("return"));
    game.add_resource(RES_PICTURE, 1, make::compile_picture("colour green\nfill 10 10\n"));
    game.add_resource(RES_VIEW, 0, make::compile_view("key r red\nloop\ncel\n|rrrr|\n|rrrr|\n|rrrr|\n"));
    game.add_resource(RES_VIEW, 1, make::compile_view("key b blue\nloop\ncel\n|bbbbbb|\n|bbbbbb|\n"));
    game.add_objects({{"key", 1}});
    test::temp_dir home;
    const auto at_title_and_room = [&](const std::string& name, const std::string& start) {
        const std::string points = "wait 15; state " + home.file(name + "-title.json") + "; shot " +
                                   home.file(name + "-title.png") + "; wait 15; state " +
                                   home.file(name + "-room.json") + "; shot " + home.file(name + "-room.png");
        const auto run = test::run_korvel({"--headless", "--seed", "7", "--keys", start + points, game.path()},
                                          home.str());
        EXPECT_EQ(run.status, 0) << run.output;
    };
    at_title_and_room("fresh", "");
    at_title_and_room("restarted", "wait 60; key Enter; ");
    // The restarted run did swim and restart.
    const nlohmann::json swum = test::read_state(home.file("restarted-title.json"));
    const std::vector<std::string> messages = test::state_messages(swum);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Restart game"), std::string::npos);
    for (const std::string point : {"-title", "-room"}) {
        nlohmann::json fresh = test::read_state(home.file("fresh" + point + ".json"));
        nlohmann::json restarted = test::read_state(home.file("restarted" + point + ".json"));
        for (nlohmann::json* s : {&fresh, &restarted}) {
            *s = test::without_console(*s);
            s->erase("messages");
            s->erase("messages_dropped");
        }
        EXPECT_EQ(restarted, fresh) << point;
        const bool same_screen = test::read_file(home.file("restarted" + point + ".png")) ==
                                 test::read_file(home.file("fresh" + point + ".png"));
        EXPECT_TRUE(same_screen) << point << ": the screens differ";
    }
    const nlohmann::json room = test::read_state(home.file("restarted-room.json"));
    EXPECT_EQ(room.at("room"), 1);
    EXPECT_EQ(room.at("ego").at("view"), 0);
    EXPECT_EQ(test::state_var(room, 16), 0);
}

}  // namespace
}  // namespace korvel
