#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/wait.h"
#include "support/fresh_start.h"
#include "support/recording_driver.h"

namespace korvel {
namespace {

// A wait's ticks each run the driver's tick, then the steps in their order,
// until the waiter takes a key; a key the first look keeps back never
// reaches the waiter.
TEST(Wait, EachTickRunsItsStepsInOrderUntilTheWaiterIsAnswered) {
    start_fresh();
    recording_driver& driver = install_recording_driver();
    driver.keys_at_ticks = {0, 'x', 'y', 'z'};
    std::vector<std::string> steps;
    const auto note = [&](const std::string& step, int key) {
        steps.push_back(step + " " + (key ? std::string(1, char(key)) : "-") + " at " + std::to_string(driver.ticks));
    };
    wait_until_taken({
        .after_tick = [&] { note("tick", 0); },
        .first_look =
            [&](int key) {
                note("look", key);
                return key == 'x' ? 0 : key;
            },
        .take_key =
            [&](int key, bool) {
                note("take", key);
                return key == 'y';
            },
        .end_of_tick = [&] { note("end", 0); },
    });
    const std::vector<std::string> expected = {
        "tick - at 1", "look - at 1", "take - at 1", "end - at 1",  //
        "tick - at 2", "look x at 2", "take - at 2", "end - at 2",  //
        "tick - at 3", "look y at 3", "take y at 3", "end - at 3",
    };
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(driver.ticks, 3);  // 'z' is left for whoever waits next
}

}  // namespace
}  // namespace korvel
