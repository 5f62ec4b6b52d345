/*
 * Drives the display that has no window through key scripts and a virtual clock, and checks when a
 * run ends, what the game reads, what the close writes and how sound keeps pace. Time moves when a
 * test calls wait_tick, or when read_key has to wait for a key, and each tick takes the next step
 * of the script. The sound tests add a second way: polling for keys within one tick also moves the
 * sound on. Launch options, palette, pointer, variables and flags are shared by the whole program,
 * so the fixtures start each test afresh.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "core/game_state.h"
#include "core/options.h"
#include "core/pointer.h"
#include "core/run_end.h"
#include "core/status.h"
#include "graphics/screen.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/wav_capture.h"
#include "sound/sound.h"
#include "sound/synth.h"
#include "support/fresh_start.h"
#include "support/pixels.h"
#include "support/sound_fixture.h"
#include "support/state_file.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

TEST(HeadlessRunEnd, EndsWhenTheTicksPassOrTheScriptIsSpent) {
    struct end_case {
        const char* what;
        int64_t ticks, limit;
        bool script_given, script_done, keys_waiting, ends;
    };
    // A limit of -1 means none, while 0 is a real limit that ends the run before its first tick. A
    // limit reached ends the run whatever the script is doing; without one, the run ends only when
    // a script was given, is done and has left no key waiting.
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
        start_fresh();
        for (int i = 0; i < 32; ++i) palette[size_t(i)] = {uint8_t(i), uint8_t(63 - i), uint8_t(i * 2 % 64)};
    }
    void TearDown() override { start_fresh(); }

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

// The end of the run leaves the tick that found it with the status the
// program returns, after the ticks that did pass.
TEST_F(HeadlessDisplay, TheRunsEndLeavesTheTickWithItsStatus) {
    struct end_case {
        const char* what;
        std::string script;
        int64_t tick_limit;
        int status;
        int64_t ticks_passed;
    };
    const end_case cases[] = {
        {"the ticks have passed", "wait 9", 2, STATUS_OK, 2},
        {"the script quits", "wait 1;quit", -1, STATUS_OK, 2},
        {"the script is spent", "wait 3", -1, STATUS_OK, 3},
        {"a shot cannot be written", "shot " + folder.file("missing/now.png"), -1, STATUS_FILE, 1},
    };
    // One tick more than the script's wait goes by in the second case: wait 1 takes the first tick
    // and quit the second. ended_with stays -1 if no run_end is thrown within ten ticks, which
    // matches none of the expected statuses.
    for (const end_case& c : cases) {
        launch.ticks = c.tick_limit;
        headless_display display = with_script(c.script.c_str());
        int ended_with = -1;
        try {
            for (int i = 0; i < 10; ++i) display.wait_tick();
        } catch (const run_end& end) {
            ended_with = end.status;
        }
        EXPECT_EQ(ended_with, c.status) << c.what;
        EXPECT_EQ(display.ticks_passed(), c.ticks_passed) << c.what;
    }
}

TEST_F(HeadlessDisplay, ScriptKeysReachTheGameInOrder) {
    headless_display display = with_script("type hi;key Enter;wait 3;key Ctrl+C");
    EXPECT_FALSE(display.key_ready());
    std::vector<int> keys;
    // No tick is asked for here: read_key lets them pass until a key arrives. The two letters and
    // Enter take a tick each, wait 3 takes three and Ctrl+C one, which makes the 7 below.
    for (int i = 0; i < 4; ++i) keys.push_back(display.read_key());
    EXPECT_EQ(keys, (std::vector<int>{'h', 'i', 13, 3}));
    EXPECT_EQ(display.ticks_passed(), 7);
}

TEST_F(HeadlessDisplay, AClickPointsAndIsReadAsOnePress) {
    headless_display display = with_script("move 30 40;wait 1;click 100 150 right;click 5 6;wait 3");
    display.wait_tick();
    EXPECT_EQ(pointer().x, 30);
    EXPECT_EQ(pointer().y, 40);
    EXPECT_FALSE(display.key_ready());
    EXPECT_EQ(display.read_button(), 0);
    display.wait_tick();
    EXPECT_EQ(pointer().x, 100);
    EXPECT_EQ(pointer().y, 150);
    // One click arrives in two ways, as a key code in the queue and as a press of the button, and
    // reading one does not use up the other.
    EXPECT_EQ(display.read_key(), 0xF202);
    // Pressed and let go within the tick: down once, then up.
    EXPECT_EQ(display.read_button(), 1);
    EXPECT_EQ(display.read_button(), 0);
    // A click nobody reads is gone two ticks later.
    display.wait_tick();
    display.wait_tick();
    display.wait_tick();
    // The button has forgotten the second click by now, but its key code stays in the queue until
    // it is read.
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
    // Fifteen keys fit. The newest one, p, is lost, and those already waiting keep their order.
    EXPECT_EQ(taken, "abcdefghijklmno");
}

TEST_F(HeadlessDisplay, CloseWritesTheShotAndStateOnce) {
    launch.shot_file = folder.file("end.png");
    launch.state_file = folder.file("end.json");
    headless_display display({}, false);
    const uint8_t row[3] = {5, 21, 31};
    // The three values land on columns 317 to 319, the last of the bottom row. The PNG holds
    // palette values times four: colour 5 is {5, 58, 10} and reads back as 20, 232, 40. A pixel
    // never written keeps colour 0, {0, 63, 0}, hence the 0, 252, 0 at (1, 0).
    display.write_row(317, 199, 3, row);
    display.write_row(0, 0, 1, row);
    set_var(0, 12);
    display.close_display();

    const test::rgb_image shot = test::read_png(launch.shot_file);
    ASSERT_EQ(shot.width, 320);
    ASSERT_EQ(shot.height, 200);
    using rgb = std::array<uint8_t, 3>;
    EXPECT_EQ(shot.pixel(0, 0), (rgb{20, 232, 40}));
    EXPECT_EQ(shot.pixel(318, 199), (rgb{84, 168, 168}));
    EXPECT_EQ(shot.pixel(319, 199), (rgb{124, 128, 248}));
    EXPECT_EQ(shot.pixel(1, 0), (rgb{0, 252, 0}));
    EXPECT_EQ(test::read_state(launch.state_file).at("room"), 12);

    // With the first file gone, a second write by the repeated close would show.
    std::filesystem::remove(launch.shot_file);
    display.close_display();
    EXPECT_FALSE(std::filesystem::exists(launch.shot_file));
}

// A tone sound of 37 sixtieths plays into the WAV capture; how fast it ends
// depends only on the time the driver lets pass.
class HeadlessSoundTime : public testing::Test {
protected:
    static constexpr int DONE = 70;
    using step_fn = std::function<void(headless_display&)>;
    void SetUp() override {
        start_fresh();
        set_flag(9, 1);
        test::install_sound(2, test::tone_sound({{{37, 100, 0}}}));
    }
    // Runs before the fixture's folder is destroyed, so the capture is closed while its directory
    // still exists.
    void TearDown() override { close_sound(); }

    // The steps until the sound's flag is set, -1 when not within 1000.
    int steps_to_end(const char* script, const step_fn& step) {
        // Each measurement gets a new driver on the same out.wav, so the sound of the one before
        // is closed first. A test that wants to compare two captures must read the first before it
        // calls this again.
        close_sound();
        EXPECT_EQ(init_sound_with(std::make_unique<wav_capture_driver>(folder.file("out.wav"))), 0);
        headless_display display(parse_script(script, ';').commands, false);
        start_sound(2, DONE);
        for (int n = 1; n <= 1000; ++n) {
            step(display);
            if (get_flag(DONE)) return n;
        }
        return -1;
    }
    int ticks_to_end() {
        return steps_to_end("", [](headless_display& d) { d.wait_tick(); });
    }
    test::temp_dir folder;
};

// Without a tick, each poll beyond the tick's own two renders one buffer,
// and the file holds the same sound as when ticks pass.
TEST_F(HeadlessSoundTime, PollsWithinOneTickPlayTheSoundAsTicksDo) {
    ASSERT_GT(ticks_to_end(), 0);
    close_sound();
    const test::wav_file by_ticks = test::read_wav(folder.file("out.wav"));
    int64_t ticks_while_polling = -1;
    const int polls = steps_to_end("", [&](headless_display& d) {
        d.key_ready();
        ticks_while_polling = d.ticks_passed();
    });
    close_sound();
    const test::wav_file by_polls = test::read_wav(folder.file("out.wav"));
    ASSERT_TRUE(by_polls.valid);
    EXPECT_EQ(ticks_while_polling, 0);
    // The first two polls render nothing, so a sound that ends at poll n has had n - 2 buffers.
    EXPECT_EQ(long(by_polls.samples.size()), long(polls - 2) * BUFFER_SAMPLES);
    EXPECT_EQ(by_polls.samples, by_ticks.samples);
    EXPECT_GE(test::last_sound(by_polls.samples), 37 * SAMPLE_RATE / NOTE_STEPS_PER_SECOND - 4);
}

// A tick's poll step and a wait that drains the queue as it begins let no
// more sound time pass than the tick; a third poll that takes no key does.
TEST_F(HeadlessSoundTime, ATicksOwnPollsPassNoSoundTime) {
    struct poll_case {
        const char* what;
        const char* script;  // one key each tick, or none
        step_fn step;
        bool sooner;
    };
    // One letter is typed each tick, so 200 of them keep a key coming for longer than the sound
    // lasts.
    const std::string keys = "type " + std::string(200, 'a');
    // What counts is the polls that take no key. In the third case key_ready is called three
    // times, but the second call is followed by read_key, which leaves two. In the last case
    // nothing is taken, so the third poll moves the sound on and it ends in fewer ticks.
    const poll_case cases[] = {
        {"no key, a wait begins", "",
         [](headless_display& d) {
             d.key_ready();
             d.key_ready();
         },
         false},
        {"the poll step takes the key, a wait begins", keys.c_str(),
         [](headless_display& d) {
             if (d.key_ready()) d.read_key();
             while (d.key_ready()) d.read_key();
         },
         false},
        {"the wait drains the key", keys.c_str(),
         [](headless_display& d) {
             d.key_ready();
             while (d.key_ready()) d.read_key();
         },
         false},
        {"three polls", "",
         [](headless_display& d) {
             for (int i = 0; i < 3; ++i) d.key_ready();
         },
         true},
    };
    const int ticks = ticks_to_end();
    for (const poll_case& c : cases) {
        const int busy_ticks = steps_to_end(c.script, [&c](headless_display& d) {
            // The tick comes first, so that the polls after it are counted from its start.
            d.wait_tick();
            c.step(d);
        });
        if (c.sooner) EXPECT_LT(busy_ticks, ticks) << c.what;
        else EXPECT_EQ(busy_ticks, ticks) << c.what;
    }
}

}  // namespace
}  // namespace korvel
