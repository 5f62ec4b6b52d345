// Fast-forward (Ctrl+F held) hurries the ticks of a --realtime run and
// changes nothing else: the game is where a run at its own pace would be
// after the same number of ticks.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "input/keys.h"
#include "platform/own_keys.h"
#include "sound/sound.h"
#include "support/run_korvel.h"
#include "support/state_file.h"
#include "support/fresh_start.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

struct timed_run {
    test::run_result result;
    nlohmann::json state;
    double seconds = 0;
};

// Lantern Hill from its start: ego walks right for most of the run, its
// clock (variables 11..14) counting, the speed in variable 10 as the game sets it.
timed_run play(const std::string& hold, const std::string& release) {
    constexpr const char* TICKS = "90";
    test::temp_dir home;
    const std::string state = home.file("state.json");
    const std::string keys =
        "wait 10; key Enter; wait 2; key Enter; wait 5; " + hold + "key Right; wait 60; " + release + "wait 5";
    const auto start = std::chrono::steady_clock::now();
    timed_run run;
    run.result = test::run_korvel({"--headless", "--demo", "--realtime", "--seed", "3", "--ticks", TICKS, "--state",
                                   state, "--keys", keys},
                                  home.str());
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (run.result.status == 0) run.state = test::read_state(state);
    run.state.erase("console");  // which says the key was held
    return run;
}

TEST(FastForward, HurriesTheTicksAndLeavesTheGameAsItWouldBe) {
    const timed_run normal = play("", "");
    const timed_run hurried = play("hold Ctrl+F; ", "release Ctrl+F; ");
    ASSERT_EQ(normal.result.status, 0) << normal.result.output;
    ASSERT_EQ(hurried.result.status, 0) << hurried.result.output;
    // 90 ticks of 55 ms take about 4.9 s. Hurried, 61 of them last 7 ms
    // instead, which saves 2.9 s whatever the start of a run costs; half
    // of that leaves room for a loaded machine.
    constexpr double HURRIED_TICKS = 61, SAVED_PER_TICK = (55.0 - 55.0 / 8) / 1000;
    EXPECT_GE(normal.seconds, 4.5);
    EXPECT_GT(normal.seconds - hurried.seconds, HURRIED_TICKS * SAVED_PER_TICK / 2)
        << "normal " << normal.seconds << " s, hurried " << hurried.seconds << " s";
    EXPECT_EQ(hurried.state, normal.state);
    const nlohmann::json& ego = normal.state.at("ego");
    EXPECT_GT(ego.at("x").get<int>(), 60) << ego;  // it walked
}

class FastForwardKey : public ::testing::Test {
protected:
    void SetUp() override { start_fresh(); }
    void TearDown() override { start_fresh(); }
};

// Held, a tick lasts an eighth of its 55 ms and the device is silent;
// let go, both come back.
TEST_F(FastForwardKey, HoldingItHurriesTheTicksAndSilencesTheDevice) {
    EXPECT_EQ(tick_length_us(), 55000);
    hold_fast_forward(true);
    EXPECT_TRUE(fast_forward_held());
    EXPECT_EQ(tick_length_us(), 55000 / FAST_FORWARD_SPEED);
    EXPECT_EQ(device_level(), 0);
    hold_fast_forward(false);
    EXPECT_EQ(tick_length_us(), 55000);
    EXPECT_EQ(device_level(), 100);
    // A tap of the key, as a script's "key Ctrl+F" gives, is Korvel's and holds nothing.
    EXPECT_TRUE(take_own_key(KEY_FAST_FORWARD));
    EXPECT_FALSE(fast_forward_held());
}

}  // namespace
}  // namespace korvel
