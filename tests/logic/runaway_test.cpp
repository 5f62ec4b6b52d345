#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "core/failure.h"
#include "core/status.h"
#include "core/ticks.h"
#include "driver/cycle.h"
#include "driver/program.h"
#include "logic_fixture.h"
#include "resources/resource_loader.h"
#include "sound/sound.h"
#include "sound/synth.h"
#include "support/fresh_start.h"
#include "support/game_folder.h"
#include "support/run_korvel.h"
#include "support/sound_fixture.h"
#include "support/temp_dir.h"
#include "support/view_builder.h"

namespace korvel {
namespace {

struct headless_case {
    const char* name;
    std::vector<std::pair<int, const char*>> logics;  // number, script
    int status;
    const char* line;  // regex of the line that names the stopped logic, or nullptr
};

class HeadlessRunaway : public ::testing::TestWithParam<headless_case> {};

// Each game runs headless for at most 10 ticks. A logic that never lets a
// tick pass is stopped and fails the run with a line on the console (the
// log) and on standard error; loops that wait for the clock or a key end
// with the ticks as usual.
TEST_P(HeadlessRunaway, EndsTheRun) {
    const headless_case& c = GetParam();
    test::game_folder game;
    for (const auto& [number, script] : c.logics) game.add_resource(RES_LOGIC, number, assemble_logic(script));
    game.add_objects({{"key", 1}});
    test::temp_dir home;
    const std::string log = home.file("run.log");
    const auto result =
        test::run_korvel({"--headless", "--ticks", "10", "--log", log, game.path()}, home.str());
    EXPECT_EQ(result.status, c.status) << result.output;
    const std::string console = test::read_file(log);
    if (c.line == nullptr) {
        EXPECT_EQ(console.find("runs without end"), std::string::npos) << console;
        return;
    }
    EXPECT_TRUE(std::regex_search(console, std::regex(std::string("\n") + c.line + "\n"))) << console;
    EXPECT_TRUE(std::regex_search(result.output, std::regex(std::string("korvel: ") + c.line + "\n")))
        << result.output;
}

INSTANTIATE_TEST_SUITE_P(
    Logics, HeadlessRunaway,
    ::testing::Values(
        headless_case{"SelfJumpInLogicZero", {{0, "label top goto top"}}, STATUS_RESOURCE,
                      "logic 0 at offset 0002 runs without end"},
        headless_case{"SelfJumpInACalledLogic",
                      {{0, "call 5 return"}, {5, "assignn 30 1 label top goto top"}}, STATUS_RESOURCE,
                      "logic 5 at offset 0005 runs without end"},
        // Neither run is long: the count goes on over the calls.
        headless_case{"LoopOfCalls", {{0, "label top call 5 goto top"}, {5, "increment 30 return"}},
                      STATUS_RESOURCE, "logic [05] at offset 000[0-9a-f] runs without end"},
        // Room 0 sends ego to room 1, whose logic sends it back.
        headless_case{"RoomsSendEachOtherBack",
                      {{0, "if equaln 0 0 { new.room 1 } call.v 0 return"}, {1, "new.room 0 return"}},
                      STATUS_RESOURCE, "logic [01] at offset 00[0-9a-f]{2} runs without end"},
        headless_case{"GameThatReturns", {{0, "increment 30 return"}}, STATUS_OK, nullptr},
        headless_case{"LoopOnTheClock", {{0, "label top if equaln 11 59 { return } goto top"}}, STATUS_OK,
                      nullptr},
        headless_case{"LoopOnAKey", {{0, "label top if have.key { return } goto top"}}, STATUS_OK, nullptr}),
    [](const ::testing::TestParamInfo<headless_case>& info) { return std::string(info.param.name); });

constexpr char LOOP_OF_751[] = "assignn 30 0 label top increment 30 if lessn 30 250 { goto top } return";
constexpr int LOOP_STATEMENTS = 751;  // assignn, 249 x (increment, if, goto), increment, if, return

// The count goes on from one run to the next while no tick passes, and a
// tick of the driver starts it again from nothing.
TEST_F(logic_test, CountGoesOnOverRunsUntilATickPasses) {
    install_logic(1, LOOP_OF_751);
    const int stopped_run = RUNAWAY_STATEMENTS / LOOP_STATEMENTS + 1;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (int run = 1; run < stopped_run; ++run) ASSERT_EQ(run_logic(1), 1) << run;
        EXPECT_EQ(run_logic(1), 0);
        // The millionth statement is the 419th of that run: an increment.
        EXPECT_EQ(runaway_report(), "logic 1 at offset 0005 runs without end");
        EXPECT_EQ(run_logic(1), 0);  // still no tick: stopped at its first statement
        EXPECT_EQ(runaway_report(), "logic 1 at offset 0002 runs without end");
        driver->wait_tick();
        EXPECT_EQ(runaway_report(), "");
    }
    EXPECT_EQ(console_count("logic 1 at offset 0005 runs without end\n"), 2);
}

TEST_F(logic_test, CallersOfALogicThatRunsWithoutEndStopToo) {
    install_logic(5, "label top goto top");
    EXPECT_EQ(run_script(0, "assignn 30 1 call 5 assignn 30 2 return"), 0);
    EXPECT_EQ(get_var(30), 1);
    EXPECT_EQ(runaway_report(), "logic 5 at offset 0002 runs without end");
    EXPECT_EQ(failure_cause(), "");  // not headless: the game goes on
}

struct screen_work_case {
    const char* name;
    const char* loop;  // statements repeated without end
    int heavy;         // how many of them work over the screen
};

class ScreenWorkRunaway : public logic_test, public ::testing::WithParamInterface<screen_work_case> {};

// A statement that works over the whole screen counts as many plain ones,
// so a logic that repeats it without end is stopped after a few (counted as
// one statement each, a loop of pictures took minutes, and one of places
// searched for in vain longer still).
TEST_P(ScreenWorkRunaway, StopsSooner) {
    state.pictures[1].data.assign(1 + RESOURCE_PADDING, 0);
    state.pictures[1].data[0] = 0xFF;  // the end of the picture
    state.dir_pic[1].entry_flags |= ENTRY_LOADED;
    test::install_view(2, test::build_view({{test::pixel_cel({"44", "44"}, 0x0F)}, {{0}}, ""}));
    state.pic_buffer.fill(0x0F);  // a barrier everywhere: no place is free
    const std::string script = std::string("assignn 40 1 animate.obj 1 set.view 1 2 position 1 80 100 ") +
                               "label top " + GetParam().loop + " increment 30 goto top";
    EXPECT_EQ(run_script(1, script), 0);
    EXPECT_EQ(runaway_report().find("logic 1 at offset"), 0u) << runaway_report();
    const int repeated = GetParam().heavy * get_var(30);
    EXPECT_GT(repeated, 0);
    EXPECT_LE(repeated, RUNAWAY_STATEMENTS / SCREEN_WORK_STATEMENTS);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, ScreenWorkRunaway,
    ::testing::Values(screen_work_case{"Pictures", "draw.pic 40 overlay.pic 40", 2},
                      screen_work_case{"DrawAndErase", "draw 1 erase 1", 1},
                      screen_work_case{"Repositions", "reposition.to 1 80 100 reposition 1 40 40", 2},
                      screen_work_case{"RepositionsByVariable", "reposition.to.v 1 40 40 reposition.to 1 80 100", 2}),
    [](const ::testing::TestParamInfo<screen_work_case>& info) { return std::string(info.param.name); });

// Counts its ticks and can end the game in one of them. Whenever the
// executor hands it the events, the sound output renders a block, as time
// passes for a sound device while a logic loops.
struct clock_driver : platform_driver {
    int ticks_left = -1;  // the game quits in the tick that makes it 0
    int open_display() override { return 0; }
    int close_display() override { return 0; }
    int show_rect(int, int, int, int) override { return 0; }
    void write_row(int, int, int, const uint8_t*) override {}
    int wait_tick() override {
        count_tick();
        if (--ticks_left == 0) state.quit_request = 1;
        return 0;
    }
    int key_ready() override {
        sound_tick();
        mix_block();
        return 0;
    }
    int read_key() override { return 0; }
    int read_button() override { return 0; }
};

// Games wait for a sound's end flag in a loop that lets no tick pass. The
// sound's 12 sixtieths end in its eleventh block of 410 samples, one a poll
// here: 11 x 65536 jumps, 1.4 million statements.
TEST_F(logic_test, LoopWaitingForAPlayingSoundIsNotStopped) {
    install_platform_driver(std::make_unique<clock_driver>());
    set_flag(9, 1);
    test::install_sound(4, test::tone_sound({{{12, 100, 0}}}));
    EXPECT_EQ(run_script(1, "sound 4 40 label top if !isset 40 { goto top } return"), 1);
    EXPECT_EQ(get_flag(40), 1);
    EXPECT_FALSE(sound_playing());
    EXPECT_EQ(runaway_report(), "");
}

// In the window the stopped logic ends its cycle; the ticks go on and the
// next cycle runs it again, until the player quits.
TEST(WindowRunaway, CyclesGoOnAfterTheStop) {
    start_fresh();
    test::temp_dir home;
    test::scoped_env home_env{"HOME", home.str()};
    test::scoped_env config_env{"XDG_CONFIG_HOME", home.str() + "/config"};
    test::game_folder game;
    game.add_resource(RES_LOGIC, 0, assemble_logic("label top goto top"));
    game.add_objects({{"key", 1}});
    ASSERT_EQ(detect_game(&game.path()), STATUS_OK);
    ASSERT_EQ(load_game(), STATUS_OK);
    state.listed_version = -1;
    auto driver = std::make_unique<clock_driver>();
    driver->ticks_left = 4;
    install_platform_driver(std::move(driver));
    EXPECT_EQ(run_game(), STATUS_OK);
    // At speed 2 the cycles run in polls 1 and 3 of the 4.
    EXPECT_EQ(console_count("logic 0 at offset 0002 runs without end\n"), 2) << console_history();
    EXPECT_EQ(failure_cause(), "");
    start_fresh();
}

}  // namespace
}  // namespace korvel
