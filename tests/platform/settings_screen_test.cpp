// The settings screen (Ctrl+O): what it changes takes effect and is written
// to the settings, and the game it opens over goes on afterwards as if the
// screen had never been there.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/game_clock.h"
#include "core/game_state.h"
#include "core/options.h"
#include "core/settings.h"
#include "console/console.h"
#include "driver/program.h"
#include "graphics/screen.h"
#include "input/keys.h"
#include "sound/sound.h"
#include "sound/synth.h"
#include "support/fresh_start.h"
#include "support/pixels.h"
#include "support/recording_driver.h"
#include "support/run_korvel.h"
#include "support/sound_fixture.h"
#include "support/state_file.h"
#include "support/temp_dir.h"
#include "ui/poll_step.h"

namespace korvel {
namespace {

using colour_set = std::set<std::array<uint8_t, 3>>;

colour_set colours_of(const char* palette_name) {
    select_palette(palette_name);
    colour_set colours;
    for (int i = 0; i < 16; ++i) {
        const rgb8 c = to_rgb8(palette[size_t(i)]);
        colours.insert({c.r, c.g, c.b});
    }
    select_palette("korvel");
    return colours;
}

// How many pixels of the shot have a colour outside the set.
long pixels_outside(const test::rgb_image& shot, const colour_set& colours) {
    long outside = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) outside += !colours.contains(shot.pixel(x, y));
    return outside;
}

// Lantern Hill's first room, past its two opening messages.
constexpr char TO_THE_ROOM[] = "wait 10; key Enter; wait 2; key Enter; wait 5; ";

TEST(SettingsScreenScript, ThePaletteChosenShowsInTheNextShotAndIsWritten) {
    test::temp_dir home;
    const std::string before = home.file("before.png"), after = home.file("after.png");
    const std::string keys = std::string(TO_THE_ROOM) + "shot " + before + "; key Ctrl+O; key Right; key Esc; wait 1; shot " + after;
    const auto run = test::run_korvel({"--headless", "--demo", "--seed", "3", "--keys", keys}, home.str());
    ASSERT_EQ(run.status, 0) << run.output;
    const colour_set korvel = colours_of("korvel"), ega = colours_of("ega");
    const test::rgb_image first = test::read_png(before), second = test::read_png(after);
    ASSERT_FALSE(first.rgb.empty());
    ASSERT_FALSE(second.rgb.empty());
    EXPECT_EQ(pixels_outside(first, korvel), 0);
    EXPECT_GT(pixels_outside(first, ega), 0);  // the room shows colours the two palettes do not share
    EXPECT_EQ(pixels_outside(second, ega), 0);
    EXPECT_NE(test::read_file(home.str() + "/.config/korvel/settings").find("\nPalette=ega\n"), std::string::npos);
}

// A run that opens the screen, changes the volume and closes it with Esc
// ends as a run whose player did nothing in those ticks: the same variables
// (the clock's and the key's among them), flags, objects and messages.
TEST(SettingsScreenScript, EscLeavesTheGameWhereItStood) {
    const auto end_state = [](const std::string& pause) {
        test::temp_dir home;
        const std::string state = home.file("state.json");
        const std::string keys = std::string(TO_THE_ROOM) + "key Right; wait 30; " + pause + "wait 30";
        const auto run =
            test::run_korvel({"--headless", "--demo", "--seed", "3", "--state", state, "--keys", keys}, home.str());
        EXPECT_EQ(run.status, 0) << run.output;
        return test::without_console(test::read_state(state));
    };
    const nlohmann::json quiet = end_state("wait 1; ");
    const nlohmann::json paused = end_state("key Ctrl+O; wait 40; key Down; key Down; key Left; key Esc; ");
    EXPECT_EQ(paused, quiet);
    EXPECT_GT(test::state_var(quiet, 11) + 60 * test::state_var(quiet, 12), 0);  // the game's clock ran
}

class SettingsScreen : public ::testing::Test {
protected:
    SettingsScreen() : driver((start_fresh(), install_recording_driver())) {}
    ~SettingsScreen() override { start_fresh(); }
    // One poll step of the game, the keys arriving one a tick from its first.
    void poll_with(std::vector<int> keys) {
        driver.keys_at_ticks.assign(keys.begin(), keys.end());
        poll_step();
    }
    test::temp_dir dir;
    test::scoped_env home{"HOME", dir.str()};
    test::scoped_env config{"XDG_CONFIG_HOME", dir.str() + "/config"};
    recording_driver& driver;
};

// Volume is the third row; it steps by ten, the arrows stop at the ends,
// Enter goes round.
TEST_F(SettingsScreen, TheVolumeRowSetsTheDeviceAndTheSettings) {
    struct volume_case {
        std::vector<int> keys;  // after Ctrl+O and the two steps down to the row
        int volume;
    };
    const volume_case cases[] = {
        {{KEY_LEFT}, 90},
        {{KEY_LEFT, KEY_LEFT, KEY_LEFT}, 70},
        {{KEY_RIGHT}, 100},
        {{KEY_ENTER}, 0},
        {{KEY_LEFT, KEY_RIGHT}, 100},
    };
    for (const volume_case& c : cases) {
        SCOPED_TRACE("case with " + std::to_string(c.keys.size()) + " keys, volume " + std::to_string(c.volume));
        set_device_volume(100);
        write_setting("Volume", "100");
        std::vector<int> keys = {KEY_SETTINGS, KEY_DOWN, KEY_DOWN};
        keys.insert(keys.end(), c.keys.begin(), c.keys.end());
        keys.push_back(KEY_ESCAPE);
        poll_with(keys);
        EXPECT_TRUE(driver.keys_at_ticks.empty()) << "the screen is still open";
        EXPECT_EQ(device_volume(), c.volume);
        EXPECT_EQ(device_level(), c.volume);
        EXPECT_EQ(read_setting("Volume"), std::to_string(c.volume));
    }
}

// The key is Korvel's: a game that binds it does not see it, however long
// the screen stays open the game's clock does not move, and the screen
// under it comes back as it was.
TEST_F(SettingsScreen, TheGameSeesNeitherTheKeyNorTheTimeItWasOpen) {
    state.clock_on = 1;
    state.input_mode = input_none;
    state.key_map_ascii[7].code = KEY_SETTINGS;
    set_var(19, 42);
    fill_rect(0, 0, FRAME_WIDTH - 1, FRAME_HEIGHT - 1, 5);
    const test::frame_plane frame = frame_buffer();
    std::vector<int> keys(200, 0);
    keys.front() = KEY_SETTINGS;
    keys.back() = KEY_ESCAPE;
    poll_with(keys);
    EXPECT_EQ(driver.ticks, 200);
    EXPECT_EQ(tick_count(), 1u);  // the poll step's own tick alone
    EXPECT_EQ(state.key_map_ascii[7].fired, 0);
    EXPECT_EQ(state.pending_key, 0);
    EXPECT_EQ(get_var(19), 42);
    EXPECT_EQ(frame_buffer(), frame);
}

// The settings key closes the screen as Esc does, and opens it again after.
TEST_F(SettingsScreen, ItsOwnKeyClosesIt) {
    poll_with({KEY_SETTINGS, KEY_RIGHT, KEY_SETTINGS});
    EXPECT_TRUE(driver.keys_at_ticks.empty());
    EXPECT_EQ(palette_name(), "ega");
    poll_with({KEY_SETTINGS, KEY_LEFT, KEY_ESCAPE});
    EXPECT_EQ(palette_name(), "korvel");
    EXPECT_EQ(read_setting("Palette"), "korvel");
}

// A sound that plays keeps its mode; the mode chosen plays from the next.
TEST_F(SettingsScreen, TheSoundModeTakesOverAtTheNextSound) {
    test::install_sound(1, test::tone_sound({{{200, 100, 0}}}));
    test::install_sound(2, test::tone_sound({{{200, 100, 0}}}));
    start_sound(1, 42);
    poll_with({KEY_SETTINGS, KEY_DOWN, KEY_RIGHT, KEY_ESCAPE});
    EXPECT_EQ(options.sound_mode, SOUND_MODE_PCJR);
    EXPECT_EQ(read_setting("Sound"), "pcjr");
    EXPECT_FALSE(synth().chip);
    start_sound(2, 43);
    EXPECT_TRUE(synth().chip);
}

// What the screen leaves for the next start: Scale=, which the command
// line overrides. Fullscreen= is left to the window, which reads it with the
// place it remembers (window_place_test.cpp): it never counts as
// --fullscreen.
TEST_F(SettingsScreen, TheNextStartTakesTheWindowFromTheSettings) {
    struct window_case {
        const char* scale;       // Scale= stored, or null
        const char* fullscreen;  // Fullscreen= stored, or null
        int option;              // --scale, or 0
        int want_scale;
        const char* said;        // a console line, or ""
    };
    const window_case cases[] = {
        {nullptr, nullptr, 0, 2, ""},
        {"3", "on", 0, 3, ""},
        {"3", "on", 5, 5, ""},
        {"9", "maybe", 0, 2, "settings: Scale=9 is not a number from 1 to 8; 2 is used\n"},
    };
    for (const window_case& c : cases) {
        SCOPED_TRACE(std::string("Scale=") + (c.scale ? c.scale : "-") + " Fullscreen=" +
                     (c.fullscreen ? c.fullscreen : "-") + " --scale " + std::to_string(c.option));
        std::filesystem::remove(settings_path());
        if (c.scale) write_setting("Scale", c.scale);
        if (c.fullscreen) write_setting("Fullscreen", c.fullscreen);
        launch = launch_settings{};
        if (c.option) {
            launch.scale = c.option;
            launch.scale_given = true;
        }
        const size_t start = console_history().size();
        choose_window();
        EXPECT_EQ(launch.scale, c.want_scale);
        EXPECT_FALSE(launch.fullscreen);
        EXPECT_EQ(console_history().substr(start), c.said);
    }
}

}  // namespace
}  // namespace korvel
