// The window's sound device on SDL, through its disk audio driver, which
// writes what the device plays to a file: the player's volume from the
// settings reaches it.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/options.h"
#include "core/settings.h"
#include "driver/program.h"
#include "platform/sdl/sdl_audio.h"
#include "sound/sound.h"
#include "sound/sound_driver.h"
#include "sound/sound_test_support.h"
#include "support/fresh_start.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

constexpr int DONE = 42;

class DeviceVolume : public sound_test {
protected:
    void start_tone() {
        start_fresh();
        set_flag(9, 1);
        test::install_sound(1, test::tone_sound({{{200, 100, 0}}, {{200, 150, 0}}}));
    }
    test::temp_dir dir;
};

// What SDL's disk audio driver wrote for the device, once it holds bytes
// bytes; the wait only bounds a run that went wrong.
std::vector<int16_t> disk_audio(const std::string& path, size_t bytes) {
    std::vector<int16_t> out;
    for (int tries = 0; tries < 500; ++tries) {
        service_sound(0);
        std::error_code error;
        if (std::filesystem::file_size(path, error) >= bytes && !error) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    close_sound();
    std::ifstream in(path, std::ios::binary);
    out.resize(bytes / 2);
    in.read(reinterpret_cast<char*>(out.data()), std::streamsize(bytes));
    out.resize(size_t(in.gcount()) / 2);
    return out;
}

// The window's device, through SDL's disk driver: Volume=0 in the settings
// leaves it silent while a tone plays; with the default it hears the tone.
TEST_F(DeviceVolume, VolumeZeroInTheSettingsSilencesTheWindowsDevice) {
    test::scoped_env home("HOME", dir.str());
    test::scoped_env config("XDG_CONFIG_HOME", dir.str() + "/config");
    test::scoped_env driver("SDL_AUDIODRIVER", "disk");
    test::scoped_env delay("SDL_DISKAUDIODELAY", "1");
    for (const char* stored : {"100", "0"}) {
        SCOPED_TRACE(std::string("Volume=") + stored);
        const std::string raw = dir.file(std::string("device") + stored + ".raw");
        test::scoped_env file("SDL_DISKAUDIOFILE", raw);
        ASSERT_TRUE(write_setting("Volume", stored));
        start_tone();
        choose_volume();
        if (init_sound_with(std::make_unique<sdl_audio_driver>()) != 0 || options.no_sound)
            GTEST_SKIP() << "SDL's disk audio driver cannot be opened here";
        start_sound(1, DONE);
        const std::vector<int16_t> played = disk_audio(raw, 3 * BUFFER_SAMPLES * sizeof(int16_t));
        ASSERT_GE(played.size(), size_t(BUFFER_SAMPLES));
        long loud = 0;
        for (const int16_t s : played) loud += s != 0;
        if (std::string(stored) == "0") {
            EXPECT_EQ(loud, 0);
        } else {
            EXPECT_GT(loud, long(played.size()) / 2);
        }
    }
}

}  // namespace
}  // namespace korvel
