// The player's volume, mute and fast-forward silence: they scale what the
// window's sound device gets of the mix, never the synthesis the game
// hears about, and a WAV capture keeps its full scale unless asked.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "core/options.h"
#include "driver/program.h"
#include "core/settings.h"
#include "input/keys.h"
#include "platform/headless/wav_capture.h"
#include "platform/own_keys.h"
#include "sound/sound.h"
#include "sound/sound_driver.h"
#include "sound/sound_test_support.h"
#include "support/run_korvel.h"
#include "support/fresh_start.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

constexpr int DONE = 42;

using samples = std::vector<int16_t>;

class Volume : public sound_test {
protected:
    // A loud tone from a fresh start, so two calls hear the same notes.
    void start_tone() {
        start_fresh();
        set_flag(9, 1);
        test::install_sound(1, test::tone_sound({{{200, 100, 0}}, {{200, 150, 0}}}));
        start_sound(1, DONE);
    }
    samples full_scale() {
        start_tone();
        samples out(BUFFER_SAMPLES);
        fill_output_buffer(synth().mix_buffer.data(), out.data());
        return out;
    }
    test::temp_dir dir;
};

TEST_F(Volume, TheDeviceGetsItsShareOfTheMix) {
    struct level_case {
        int volume;
        bool muted, hurried;
        int percent;  // of each full-scale sample the device gets
    };
    const level_case cases[] = {
        {100, false, false, 100}, {50, false, false, 50}, {0, false, false, 0},
        {100, true, false, 0},    {50, false, true, 0},
    };
    const samples full = full_scale();
    long loud = 0;
    for (const int16_t s : full) loud += s != 0;
    ASSERT_GT(loud, BUFFER_SAMPLES / 2);  // the tone sounds through the buffer
    for (const level_case& c : cases) {
        SCOPED_TRACE("volume " + std::to_string(c.volume) + (c.muted ? ", muted" : "") + (c.hurried ? ", hurried" : ""));
        start_tone();
        set_device_volume(c.volume);
        if (c.muted) toggle_mute();
        set_device_hurried(c.hurried);
        EXPECT_EQ(device_level(), c.percent);
        samples device(BUFFER_SAMPLES);
        fill_device_buffer(synth().mix_buffer.data(), device.data());
        for (size_t i = 0; i < full.size(); ++i) ASSERT_EQ(device[i], full[i] * c.percent / 100) << "sample " << i;
    }
}

// The mute key toggles and says so; the volume it comes back to is the one set.
TEST_F(Volume, TheMuteKeyTogglesWithAConsoleLine) {
    set_device_volume(70);
    const size_t start = console_history().size();
    EXPECT_TRUE(take_own_key(KEY_MUTE));
    EXPECT_TRUE(device_muted());
    EXPECT_EQ(device_level(), 0);
    EXPECT_TRUE(take_own_key(KEY_MUTE));
    EXPECT_FALSE(device_muted());
    EXPECT_EQ(device_level(), 70);
    EXPECT_EQ(console_history().substr(start), "sound: muted (Ctrl+N plays it again)\nsound: playing at 70 %\n");
    EXPECT_FALSE(take_own_key('n'));
    EXPECT_FALSE(take_own_key(KEY_ENTER));
}

// However the device is set, the WAV holds the mix at full scale unless
// --wav-volume asks for less.
TEST_F(Volume, TheWavCaptureKeepsItsOwnScale) {
    const samples full = full_scale();
    for (const int wav_volume : {100, 50, 0}) {
        SCOPED_TRACE("--wav-volume " + std::to_string(wav_volume));
        start_tone();
        const std::string path = dir.file("out" + std::to_string(wav_volume) + ".wav");
        ASSERT_EQ(init_sound_with(std::make_unique<wav_capture_driver>(path, wav_volume)), 0);
        start_sound(1, DONE);
        set_device_volume(10);
        toggle_mute();
        service_sound(200);  // 4410 samples due: one buffer
        close_sound();
        const test::wav_file wav = test::read_wav(path);
        ASSERT_TRUE(wav.valid);
        ASSERT_EQ(wav.samples.size(), full.size());
        for (size_t i = 0; i < full.size(); ++i) ASSERT_EQ(wav.samples[i], full[i] * wav_volume / 100) << "sample " << i;
    }
}

TEST_F(Volume, TheSettingsAndTheCommandLineChooseIt) {
    test::scoped_env home("HOME", dir.str());
    test::scoped_env config("XDG_CONFIG_HOME", dir.str() + "/config");
    struct choice_case {
        const char* stored;  // Volume= in the settings, or null
        int option;          // --volume, or -1
        int volume;
        const char* said;    // a console line, or null
    };
    const choice_case cases[] = {
        {nullptr, -1, 100, nullptr},
        {"0", -1, 0, nullptr},
        {"35", -1, 35, nullptr},
        {"35", 80, 80, nullptr},
        {"loud", -1, 100, "settings: Volume=loud is not a number from 0 to 100; the volume is 100\n"},
        {"101", -1, 100, "settings: Volume=101 is not a number from 0 to 100; the volume is 100\n"},
    };
    for (const choice_case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "no Volume=");
        std::filesystem::remove(settings_path());
        if (c.stored) {
            ASSERT_TRUE(write_setting("Volume", c.stored));
        }
        launch.volume = c.option;
        const size_t start = console_history().size();
        choose_volume();
        EXPECT_EQ(device_volume(), c.volume);
        if (c.said) {
            EXPECT_EQ(console_history().substr(start), c.said);
        }
    }
}

TEST(VolumeOption, HelpListsIt) {
    test::temp_dir home;
    const test::run_result run = test::run_korvel({"--help"}, home.str());
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("--volume N"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("--wav-volume N"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace korvel
