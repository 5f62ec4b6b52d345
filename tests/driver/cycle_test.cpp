#include <gtest/gtest.h>

#include <vector>

#include "core/game_state.h"
#include "core/status.h"
#include "driver/cycle.h"
#include "driver/program.h"
#include "logic/executor.h"
#include "logic_compiler.h"
#include "resources/objects_file.h"
#include "resources/resource_loader.h"
#include "support/fresh_start.h"
#include "support/game_folder.h"
#include "support/recording_driver.h"

namespace korvel {
namespace {

// Notes variable 200 at every tick and ends the game after a number of ticks.
class stopping_driver final : public platform_driver {
public:
    explicit stopping_driver(int ticks) : ticks_left(ticks) {}
    int open_display() override { return 0; }
    int close_display() override { return 0; }
    int show_rect(int, int, int, int) override { return 0; }
    void write_row(int, int, int, const uint8_t*) override {}
    int wait_tick() override {
        seen.push_back(get_var(200));
        if (--ticks_left <= 0) state.quit_request = 1;
        return 0;
    }
    int key_ready() override { return 0; }
    int read_key() override { return 0; }
    int read_button() override { return 0; }

    int ticks_left;
    std::vector<int> seen;  // variable 200 before each tick
};

class Cycle : public ::testing::Test {
protected:
    void SetUp() override { start_fresh(); }

    // Builds a game whose logic 0 is the script, and loads it.
    void load(const std::string& logic0) {
        game.add_resource(RES_LOGIC, 0, assemble_logic(logic0));
        game.add_objects({{"key", 3}, {"lamp", 255}});
        ASSERT_EQ(detect_game(&game.path()), STATUS_OK);
        ASSERT_EQ(load_game(), STATUS_OK);
        state.listed_version = -1;
    }

    // The polls (1-based) in which a cycle ran, over n polls. The game is
    // ended in the tick of poll n + 1, whose cycle then runs no logic.
    std::vector<int> cycle_polls(int n) {
        auto driver = std::make_unique<stopping_driver>(n + 1);
        stopping_driver& d = *driver;
        install_platform_driver(std::move(driver));
        EXPECT_EQ(run_game(), STATUS_OK);
        d.seen.push_back(get_var(200));
        std::vector<int> polls;
        for (size_t k = 1; k < d.seen.size(); ++k)
            if (d.seen[k] != d.seen[k - 1]) polls.push_back(int(k));
        return polls;
    }

    test::game_folder game;
};

TEST_F(Cycle, SpeedZeroRunsACycleEveryPoll) {
    load("assignn 10 0\nincrement 200\nreturn");
    // The first poll still runs at the start speed of 2.
    EXPECT_EQ(cycle_polls(6), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(Cycle, SpeedThreeRunsUnevenlyAcrossTheWrapOfTheTickCount) {
    load("assignn 10 3\nincrement 200\nreturn");
    // Poll k sees tick count (k - 1) mod 20 + 1: cycles at counts 1 (speed
    // 2 still), then 2, 5, ..., 20, then 2 again.
    EXPECT_EQ(cycle_polls(25), (std::vector<int>{1, 2, 5, 8, 11, 14, 17, 20, 22, 25}));
}

TEST_F(Cycle, RunStartSetsTheFlagsAndSpeed) {
    load("return");
    set_flag(6, 1);
    set_flag(2, 1);
    install_platform_driver(std::make_unique<stopping_driver>(1));
    run_game();
    EXPECT_EQ(get_flag(11), 1);
    EXPECT_EQ(get_flag(9), 1);
    EXPECT_EQ(get_flag(6), 0);
    EXPECT_EQ(get_flag(2), 0);
    EXPECT_EQ(get_var(10), 2);
    EXPECT_EQ(state.input_mode, input_none);
    EXPECT_EQ(state.input_row, 22);
    EXPECT_EQ(state.graphics_mode, 1);
}

TEST_F(Cycle, NewRoomsRerunLogicZeroInTheSameCycle) {
    load(R"(
        increment 200
        if isset 5 { increment 202 }
        if equaln 0 0 { new.room 5 }
        if equaln 0 5 { new.room 6 }
        return
    )");
    install_recording_driver();
    set_var(9, 4);
    set_flag(2, 1);
    run_cycle();
    EXPECT_EQ(get_var(200), 3);  // three passes
    EXPECT_EQ(get_var(202), 2);  // flag 5 stays set for the reruns
    EXPECT_EQ(get_var(0), 6);
    EXPECT_EQ(get_var(1), 5);
    EXPECT_EQ(get_var(9), 0);
    EXPECT_EQ(get_flag(2), 0);
    EXPECT_EQ(get_flag(5), 0);  // cleared at the end of the cycle
}

TEST_F(Cycle, WithoutANewRoomUnknownWordStays) {
    load("increment 200\nreturn");
    install_recording_driver();
    set_var(9, 4);
    set_flag(5, 1);
    run_cycle();
    EXPECT_EQ(get_var(200), 1);
    EXPECT_EQ(get_var(9), 4);
    EXPECT_EQ(get_flag(5), 0);
}

TEST_F(Cycle, LogicZeroWithoutReturnRunsOncePerCycle) {
    load("increment 200");
    install_recording_driver();
    run_cycle();
    EXPECT_EQ(get_var(200), 1);
}

TEST_F(Cycle, ItemTestsReadTheObjectFile) {
    load(R"(
        if has 1 { increment 200 }
        if has 0 { increment 201 }
        assignn 50 3
        if obj.in.room 0 50 { increment 202 }
        return
    )");
    install_recording_driver();
    run_cycle();
    EXPECT_EQ(get_var(200), 1);
    EXPECT_EQ(get_var(201), 0);
    EXPECT_EQ(get_var(202), 1);
}

TEST_F(Cycle, GameLoadClearsFlagsAndVariablesAgain) {
    load("return");
    set_flag(77, 1);
    set_var(77, 9);
    unload_game();
    ASSERT_EQ(load_game(), STATUS_OK);
    EXPECT_EQ(get_flag(77), 0);
    EXPECT_EQ(get_var(77), 0);
    EXPECT_TRUE(state.dir_logic[0].entry_flags & ENTRY_KEEP);
    EXPECT_EQ(state.priority_table[167], 14);
}

}  // namespace
}  // namespace korvel
