#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "driver/game_state.h"
#include "driver/options.h"
#include "graphics/screen.h"
#include "platform/headless/headless_display.h"
#include "support/temp_dir.h"
#include "support/png_reader.h"

namespace korvel {
namespace {

TEST(HeadlessRunEnd, EndsWhenTheTicksPassOrTheScriptIsSpent) {
    struct end_case {
        const char* what;
        int64_t ticks, limit;
        bool script_given, script_done, keys_waiting, ends;
    };
    const end_case cases[] = {
        {"no limit, no script", 100000, -1, false, true, false, false},
        {"before the limit", 9, 10, false, true, false, false},
        {"at the limit", 10, 10, false, true, false, true},
        {"no ticks at all", 0, 0, false, true, false, true},
        {"script still running", 5, -1, true, false, false, false},
        {"script spent, key still waiting", 5, -1, true, true, true, false},
        {"script spent, keys taken", 5, -1, true, true, false, true},
        {"limit before the script ends", 10, 10, true, false, true, true},
    };
    for (const end_case& c : cases)
        EXPECT_EQ(run_should_end(c.ticks, c.limit, c.script_given, c.script_done, c.keys_waiting), c.ends)
            << c.what;
}

class HeadlessDisplay : public testing::Test {
protected:
    void SetUp() override {
        reset_game_state();
        mouse_x = mouse_y = 0;
        for (int i = 0; i < 32; ++i) palette[size_t(i)] = {uint8_t(i), uint8_t(63 - i), uint8_t(i * 2 % 64)};
    }
    void TearDown() override { launch = launch_settings(); }

    static headless_display with_script(const char* keys) {
        return headless_display(parse_script(keys, ';').commands, true);
    }
    test::temp_dir folder;
};

TEST_F(HeadlessDisplay, TheVirtualClockNeverSleeps) {
    headless_display display({}, false);
    ASSERT_EQ(display.open_display(), 0);
    // 100000 real ticks would take 92 minutes.
    for (int i = 0; i < 100000; ++i) display.wait_tick();
    EXPECT_EQ(display.ticks_passed(), 100000);
}

TEST_F(HeadlessDisplay, ScriptKeysReachTheGameInOrder) {
    headless_display display = with_script("type hi;key Enter;wait 3;key Ctrl+C");
    EXPECT_FALSE(display.key_ready());
    std::vector<int> keys;
    for (int i = 0; i < 4; ++i) keys.push_back(display.read_key());
    EXPECT_EQ(keys, (std::vector<int>{'h', 'i', 13, 3}));
    EXPECT_EQ(display.ticks_passed(), 7);
}

TEST_F(HeadlessDisplay, AClickPointsAndIsReadAsOnePress) {
    headless_display display = with_script("move 30 40;click 100 150 right;click 5 6;wait 3");
    display.wait_tick();
    EXPECT_EQ(mouse_x, 30);
    EXPECT_EQ(mouse_y, 40);
    EXPECT_FALSE(display.key_ready());
    EXPECT_EQ(display.read_button(), 0);
    display.wait_tick();
    EXPECT_EQ(mouse_x, 100);
    EXPECT_EQ(mouse_y, 150);
    EXPECT_EQ(display.read_key(), 0xF202);
    // Pressed and let go within the tick: down once, then up.
    EXPECT_EQ(display.read_button(), 1);
    EXPECT_EQ(display.read_button(), 0);
    // A click nobody reads is gone two ticks later.
    display.wait_tick();
    display.wait_tick();
    display.wait_tick();
    EXPECT_EQ(display.read_key(), 0xF101);
    EXPECT_EQ(display.read_button(), 0);
}

TEST_F(HeadlessDisplay, AFullQueueDropsTheSixteenthKey) {
    std::string script;
    for (int i = 0; i < 16; ++i) script += "key " + std::to_string('a' + i) + ";";
    headless_display display = with_script((script + "wait 1").c_str());
    for (int i = 0; i < 16; ++i) display.wait_tick();
    std::string taken;
    while (display.key_ready()) taken += char(display.read_key());
    EXPECT_EQ(taken, "abcdefghijklmno");
}

TEST_F(HeadlessDisplay, CloseWritesTheShotAndStateOnce) {
    launch.shot_file = folder.file("end.png");
    launch.state_file = folder.file("end.json");
    headless_display display({}, false);
    const uint8_t row[3] = {5, 21, 31};
    display.write_row(317, 199, 3, row);
    display.write_row(0, 0, 1, row);
    set_var(0, 12);
    display.close_display();

    int width = 0, height = 0;
    const std::vector<uint8_t> rgb = test::read_rgb(launch.shot_file, width, height);
    ASSERT_EQ(width, 320);
    ASSERT_EQ(height, 200);
    const auto pixel = [&](int x, int y) {
        const size_t at = size_t(3 * (y * 320 + x));
        return std::vector<int>{rgb[at], rgb[at + 1], rgb[at + 2]};
    };
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{20, 232, 40}));
    EXPECT_EQ(pixel(318, 199), (std::vector<int>{84, 168, 168}));
    EXPECT_EQ(pixel(319, 199), (std::vector<int>{124, 128, 248}));
    EXPECT_EQ(pixel(1, 0), (std::vector<int>{0, 252, 0}));
    std::ifstream json(launch.state_file);
    std::stringstream text;
    text << json.rdbuf();
    EXPECT_NE(text.str().find("\"room\": 12,"), std::string::npos) << text.str();

    std::filesystem::remove(launch.shot_file);
    display.close_display();
    EXPECT_FALSE(std::filesystem::exists(launch.shot_file));
}

}  // namespace
}  // namespace korvel
