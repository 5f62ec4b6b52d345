/*
 * Checks the sound output from start-up to finished samples: which driver gets configured, what
 * the console logs, when a sound's end flag is set, and the length and pitch of a captured WAV
 * file. A playing test opens a driver, installs a tone as sound 1, starts it with DONE as its end
 * flag and lets service_sound() move it on. Captures are closed before the file is read back. The
 * SDL tests pick their device through SDL_AUDIODRIVER, so they need no audio hardware.
 */
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "core/options.h"
#include "core/status.h"
#include "platform/headless/wav_capture.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "sound/sound_driver.h"
#include "sound/sound_test_support.h"
#include "support/fresh_start.h"
#include "support/sound_analysis.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

using test::install_sound;
using test::tone_sound;

// The flag handed to start_sound(): clear while the sound is still being sequenced, set once its
// end is reached, or at once when output is silent.
constexpr int DONE = 42;

// Finds the text anywhere in the history, so a bare prefix such as "sound_dummy" is enough to
// prove that no line with it was logged.
bool console_has(const std::string& text) { return console_history().find(text) != std::string::npos; }

class SoundOutput : public sound_test {
protected:
    std::string wav_path() const { return dir.str() + "/out.wav"; }
    // Opens the WAV capture as the sound output.
    void capture() { ASSERT_EQ(init_sound_with(std::make_unique<wav_capture_driver>(wav_path())), 0); }
    // One tick is 55 ms of virtual time, passed straight to the driver's clock, so no test waits
    // for real time.
    static void pass_ticks(int n) {
        for (int i = 0; i < n; ++i) service_sound(55);
    }
    test::temp_dir dir;
};

// Refuses to open, which sends init_sound_with() down its fallback without needing a broken
// device.
class failing_driver final : public sound_driver {
public:
    const char* description() const override { return "Failing driver"; }
    int open(const int16_t*) override { return STATUS_NO_SOUND_DEVICE; }
    int close() override { return STATUS_OK; }
    void service(int) override {}
};

TEST_F(SoundOutput, StartUpLogsTheDriverAndFallsBackToSilence) {
    struct start_case {
        const char* what;
        bool headless, no_sound_option;
        std::string wav;
        bool failing;
        // The status the call returns, then the value left in options.no_sound. They differ on
        // purpose: silence that was asked for returns 0, a failed open returns its error, and both
        // leave no_sound at 1.
        int status, no_sound;
        std::vector<std::string> lines;
        const char* absent;  // a line that must not be there, or nullptr
    };
    const std::string enabled = "sound: envelopes enabled (decay=1000, sustain=100)\n";
    const std::string dummy = "sound: Dummy sound driver configured\n";
    const std::string disabled = "sound_dummy: sound output disabled\n";
    // A dummy driver chosen from the start logs "sound_dummy: sound output disabled"; one that
    // steps in after a failed open logs only that it was configured. The absent text tells these
    // two apart.
    const start_case cases[] = {
        {"--no-sound", false, true, "", false, 0, 1, {"Initializing sound:\n", disabled, dummy, enabled}, nullptr},
        {"headless without --wav", true, false, "", false, 0, 1, {disabled, dummy}, nullptr},
        {"headless, WAV not writable", true, false, dir.str() + "/no/such/folder/x.wav", false, 4, 1,
         {"sound_wav: " + dir.str() + "/no/such/folder/x.wav: cannot be written: No such file or directory\n",
          dummy},
         "sound_dummy"},
        {"a driver that cannot open", false, false, "", true, STATUS_NO_SOUND_DEVICE, 1, {dummy, enabled},
         "sound_dummy"},
        {"headless with --wav", true, false, wav_path(), false, 0, 0,
         {"sound: WAV file capture configured\n", enabled}, "Dummy"},
    };
    for (const start_case& c : cases) {
        SCOPED_TRACE(c.what);
        start_fresh();
        launch.headless = c.headless;
        launch.no_sound = c.no_sound_option;
        launch.wav_file = c.wav;
        // Only the failing case hands in a driver; the others let init_sound() choose one from the
        // launch fields set above.
        const int status = c.failing ? init_sound_with(std::make_unique<failing_driver>()) : init_sound();
        EXPECT_EQ(status, c.status);
        for (const std::string& line : c.lines) EXPECT_TRUE(console_has(line)) << line << " in " << console_history();
        if (c.absent) {
            EXPECT_FALSE(console_has(c.absent)) << console_history();
        }
        EXPECT_EQ(options.no_sound, c.no_sound);
    }
}

// What a desktop run does on a machine without any audio device.
TEST_F(SoundOutput, WithoutAnAudioDeviceTheSdlBuildPlaysSilentlyAndFlagsAtOnce) {
    // SDL has no audio driver of this name, so its audio start-up fails as it would without a
    // device.
    test::scoped_env no_device("SDL_AUDIODRIVER", "none");
    EXPECT_EQ(init_sound(), STATUS_NO_SOUND_DEVICE);
    EXPECT_TRUE(console_has("sound_sdl: SDL_InitSubSystem() error")) << console_history();
    EXPECT_TRUE(console_has("sound: Dummy sound driver configured\n")) << console_history();
    install_sound(1, tone_sound({{{100, 100, 0}}}));
    start_sound(1, DONE);
    // No service_sound() call comes between start and check: a game waiting for this flag must not
    // hang when there is no sound.
    EXPECT_TRUE(get_flag(DONE));
}

// SDL's dummy device plays nothing but takes samples like a real one.
TEST_F(SoundOutput, SdlDeviceSequencesAsItsQueueIsFilled) {
    test::scoped_env dummy("SDL_AUDIODRIVER", "dummy");
    if (init_sound() != 0) GTEST_SKIP() << "SDL's dummy audio device cannot be opened here";
    EXPECT_TRUE(console_has("sound: SDL audio output configured\n")) << console_history();
    // 25 sixtieths are 9187.5 samples at 22050 Hz, so the note ends inside the third buffer, which
    // covers samples 8200 to 12300.
    install_sound(1, tone_sound({{{25, 100, 0}}}));
    start_sound(1, DONE);
    EXPECT_FALSE(get_flag(DONE));
    // The first refill queues three buffers of 4100 samples, 33 sixtieths
    // and more: the note's 25 and its end are among them.
    service_sound(0);
    EXPECT_TRUE(get_flag(DONE));
    close_sound();
}

TEST_F(SoundOutput, CaptureKeepsPaceWithTheVirtualClock) {
    // 1212.75 samples a tick: the first buffer is due in tick 4. Rounding
    // each tick down to 1212 would give 20 buffers at tick 71 instead of 21,
    // rounding up to 1213 would give 71 at tick 240 instead of 70.
    for (const int ticks : {1, 3, 4, 71, 240}) {
        SCOPED_TRACE(ticks);
        start_fresh();
        capture();
        pass_ticks(ticks);
        close_sound();
        const test::wav_file wav = test::read_wav(wav_path());
        ASSERT_TRUE(wav.valid);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.rate, 22050);
        EXPECT_EQ(wav.bits, 16);
        // Multiplying before dividing keeps the quarters of a sample: 71 ticks give 86105. Whole
        // buffers only are written, so the next line expects 21 * 4100 = 86100, and for 1 or 3
        // ticks a valid file with no samples.
        const long due = long(ticks) * 55 * 22050 / 1000;
        EXPECT_EQ(long(wav.samples.size()), due / 4100 * 4100);
    }
}

// Both modes play a divisor d at the sound chip's 3,579,545 / 32 / d Hz.
TEST_F(SoundOutput, ACapturedToneHasThePitchOfItsDivisor) {
    for (const int mode : {SOUND_MODE_KORVEL, SOUND_MODE_PCJR}) {
        for (const int divisor : {30, 100, 189, 400, 1023}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", divisor " + std::to_string(divisor));
            start_fresh();
            set_flag(9, 1);
            options.sound_mode = mode;
            capture();
            // 1000 sixtieths last over 16 seconds, far longer than the 3.3 seconds captured, so
            // the tone fills the whole file.
            install_sound(1, tone_sound({{{1000, divisor, 0}}}));
            start_sound(1, DONE);
            pass_ticks(60);
            close_sound();
            const test::wav_file wav = test::read_wav(wav_path());
            ASSERT_TRUE(wav.valid);
            // 60 ticks make 72765 samples, of which 17 full buffers, 69700, are written; fewer
            // than 55 ticks would miss this minimum.
            ASSERT_GE(wav.samples.size(), 65536u);
            const double expected = 3579545.0 / 32 / divisor;
            // The tolerance is half a percent of the pitch: for divisor 100, about 5.6 Hz around
            // 1118.6 Hz.
            EXPECT_NEAR(test::dominant_frequency(wav.samples, wav.rate), expected, expected * 0.005);
        }
    }
}

}  // namespace
}  // namespace korvel
