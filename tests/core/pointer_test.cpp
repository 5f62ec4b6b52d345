#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/pointer.h"
#include "logic_compiler.h"
#include "resources/resource_loader.h"
#include "support/fresh_start.h"
#include "support/game_folder.h"
#include "support/run_korvel.h"
#include "support/state_file.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

TEST(Pointer, KeepsWhereTheDriverSetItUntilTheProcessReset) {
    start_fresh();
    set_pointer(212, 186);
    EXPECT_EQ(pointer().x, 212);
    EXPECT_EQ(pointer().y, 186);
    start_fresh();
    EXPECT_EQ(pointer().x, 0);
    EXPECT_EQ(pointer().y, 0);
}

// A game of the AGI Mouse protocol sees each click once. Room 1 answers a
// click by going to room 2, whose logic 0 looks at the button before it
// asks for it again, as such games do; room 2 opens a message box, and the
// click that closes it is no click for the game.
TEST(AgiMouse, EveryClickIsSeenOnce) {
    test::game_folder game;
    game.add_resource(RES_LOGIC, 0, assemble_logic(R"(
        if equaln 0 0 { new.room 1 }
        if equaln 0 1 {
            push.script
            if equaln 27 1 {
                increment 200
                new.room 2
            }
        }
        if equaln 0 2 {
            if equaln 27 1 { increment 201 }
            if !isset 220 {
                set 220
                print "A box."
            }
            push.script
            if equaln 27 1 { increment 202 }
        }
        return
    )"));
    game.add_resource(RES_LOGIC, 1, assemble_logic("return"));
    game.add_resource(RES_LOGIC, 2, assemble_logic("return"));
    game.add_objects({{"key", 1}});
    test::temp_dir home;
    const std::string log = home.file("run.log");
    ASSERT_EQ(test::run_korvel({"--headless", "--ticks", "1", "--log", log, game.path()}, home.str()).status, 0);
    const std::string said = test::read_file(log);
    const size_t at = said.find("Computed CRC: ");
    ASSERT_NE(at, std::string::npos) << said;
    const std::string sum = said.substr(at + 14, said.find('\n', at) - at - 14);
    home.write(".config/korvel/korvel.conf", sum + " 0x2917 [m] Mouse test\n");
    const std::string state_file = home.file("state.json");
    const auto run = test::run_korvel({"--headless", "--keys", "wait 20; click 100 100; wait 20; click 100 100; wait 20",
                                       "--state", state_file, "--log", log, game.path()},
                                      home.str());
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_NE(test::read_file(log).find("Using AGI Mouse 1.0 protocol"), std::string::npos);
    const nlohmann::json state = test::read_state(state_file);
    EXPECT_EQ(state.at("room"), 2);
    EXPECT_EQ(test::state_var(state, 200), 1);
    EXPECT_EQ(test::state_var(state, 201), 0) << "the click that changed the room was seen again";
    EXPECT_EQ(test::state_var(state, 202), 0) << "the click that closed the box reached the game";
    EXPECT_TRUE(state.at("window").is_null());
}

}  // namespace
}  // namespace korvel
