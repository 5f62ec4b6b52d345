#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "core/bytes.h"
#include "core/options.h"
#include "core/status.h"
#include "driver/program.h"
#include "platform/headless/wav_capture.h"
#include "resources/resource_access.h"
#include "resources/resource_loader.h"
#include "sound/sound.h"
#include "sound/sound_driver.h"
#include "sound/sound_test_support.h"
#include "support/fresh_start.h"
#include "support/run_korvel.h"
#include "support/sound_analysis.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

constexpr int DONE = 200;

// The sixtieths of a second the longest voice of a tone sound lasts by its
// note durations (a duration of 0 lasts one), read independently of the
// sequencer.
int longest_voice_units(const resource_buffer& data) {
    const byte_view bytes = resource_data(data);
    int longest = 0;
    for (size_t v = 0; v < 4; ++v) {
        int units = 0;
        for (size_t at = bytes.le16(2 * v); bytes.has(at, 5) && bytes.le16(at) != 0xFFFF; at += 5)
            units += std::max<int>(int(bytes.le16(at)), 1);
        longest = std::max(longest, units);
    }
    return longest;
}

struct game_sound {
    const char* game;
    int number;
};

class RealGameSound : public sound_test, public ::testing::WithParamInterface<game_sound> {};

// Sounds whose last notes are audible, so their end shows in the samples:
// sixtieths of a second in both modes (the PCjr's chip keeps a slow tail of
// its high-pass after the last edge of its square waves, so its end is that
// edge).
TEST_P(RealGameSound, RendersToTheLengthOfItsNotes) {
    const std::string folder = test::shared_game(GetParam().game);
    if (folder.empty()) GTEST_SKIP() << "../shared/games/" << GetParam().game << " is not there";
    for (const int mode : {SOUND_MODE_KORVEL, SOUND_MODE_PCJR}) {
        SCOPED_TRACE(mode);
        start_fresh();
        set_flag(9, 1);
        options.sound_mode = mode;
        ASSERT_EQ(detect_game(&folder), STATUS_OK);
        ASSERT_EQ(current_loader()->init(), STATUS_OK);
        const int n = GetParam().number;
        ASSERT_EQ(load_resource(RES_SOUND, n), STATUS_OK);
        const int units = longest_voice_units(state.sounds[size_t(n)].data);

        test::temp_dir dir;
        const std::string path = dir.str() + "/sound.wav";
        ASSERT_EQ(init_sound_with(std::make_unique<wav_capture_driver>(path)), 0);
        start_sound(n, DONE);
        for (int tick = 0; tick < 100000 && !get_flag(DONE); ++tick) service_sound(55);
        close_sound();
        ASSERT_TRUE(get_flag(DONE));

        const test::wav_file wav = test::read_wav(path);
        ASSERT_TRUE(wav.valid);
        const long last = mode == SOUND_MODE_PCJR ? test::last_edge(wav.samples, 4, 150) : test::last_sound(wav.samples);
        ASSERT_GE(last, 0) << "the sound is silent";
        EXPECT_NEAR(double(last + 1), units * double(SAMPLE_RATE) / NOTE_STEPS_PER_SECOND, MIX_BLOCK_SAMPLES);
    }
}

INSTANTIATE_TEST_SUITE_P(SharedGames, RealGameSound,
                         ::testing::Values(game_sound{"demoquest", 1}, game_sound{"origin", 21},
                                           game_sound{"ltec", 0}),
                         [](const auto& info) {
                             return std::string(info.param.game) + std::to_string(info.param.number);
                         });

// The sequencer alone, over every sound of every shared game: each ends in
// the step after its longest voice's durations, which reads its end.
class RealGameSounds : public sound_test {};

TEST_F(RealGameSounds, EverySoundEndsWhenItsLongestVoiceHasPlayed) {
    for (const char* name : {"demoquest", "ltec", "buddhies", "origin", "rita"}) {
        const std::string folder = test::shared_game(name);
        if (folder.empty()) GTEST_SKIP() << "../shared/games/" << name << " is not there";
        start_fresh();
        set_flag(9, 1);
        ASSERT_EQ(detect_game(&folder), STATUS_OK);
        ASSERT_EQ(current_loader()->init(), STATUS_OK);
        for (int n = 0; n < 256; ++n) {
            if (state.dir_sound[size_t(n)].vol_offset == NO_RESOURCE_OFFSET) continue;
            SCOPED_TRACE(std::string(name) + " sound " + std::to_string(n));
            ASSERT_EQ(load_resource(RES_SOUND, n), STATUS_OK);
            const int expected = longest_voice_units(state.sounds[size_t(n)].data) + 1;
            start_sound(n, DONE);
            EXPECT_EQ(flag_step(DONE, expected), expected);
        }
    }
}

// DemoQuest's title room starts its music, sound 25, in the first cycle.
// Its first note is voice 0's (the other voices begin with rests); both
// modes play it at the sound chip's pitch for its divisor.
TEST(RealGameWav, HeadlessRunWritesTheTitleMusic) {
    const std::string folder = test::shared_game("demoquest");
    if (folder.empty()) GTEST_SKIP() << "../shared/games/demoquest is not there";
    ASSERT_EQ(detect_game(&folder), STATUS_OK);
    ASSERT_EQ(current_loader()->init(), STATUS_OK);
    ASSERT_EQ(load_resource(RES_SOUND, 25), STATUS_OK);
    const byte_view music = resource_data(state.sounds[25].data);
    for (size_t v = 1; v < 4; ++v) ASSERT_EQ(music.u8(music.le16(2 * v) + 2) & 0x3F, 0) << "voice " << v;
    const size_t first = music.le16(0);
    ASSERT_GE(music.le16(first), 12) << "the first note is too short to measure";
    const int divisor = (music.u8(first + 2) & 0x3F) * 16 + (music.u8(first + 3) & 0x0F);
    ASSERT_NE(divisor, 0);
    const double pitch = 3579545.0 / 32 / divisor;

    test::temp_dir home;
    std::map<std::string, std::vector<int16_t>> played;
    for (const std::string mode : {"korvel", "pcjr"}) {
        SCOPED_TRACE(mode);
        const std::string wav_path = home.str() + "/" + mode + ".wav";
        const auto result = test::run_korvel(
            {"--headless", "--sound", mode, "--wav", wav_path, "--ticks", "400", folder}, home.str());
        ASSERT_EQ(result.status, 0) << result.output;
        const test::wav_file wav = test::read_wav(wav_path);
        ASSERT_TRUE(wav.valid);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.rate, 22050);
        EXPECT_EQ(wav.bits, 16);
        EXPECT_EQ(long(wav.samples.size()), 400L * 55 * 22050 / 1000 / 4100 * 4100);
        const long loud = std::count_if(wav.samples.begin(), wav.samples.end(), [](int16_t s) { return std::abs(s) > 1000; });
        EXPECT_GT(loud, long(wav.samples.size() / 10));
        // 12 sixtieths hold 4410 samples: the 4096 measured, from 200 past the
        // note's start, lie inside it.
        const auto start = std::find_if(wav.samples.begin(), wav.samples.end(), [](int16_t s) { return std::abs(s) > 100; });
        ASSERT_GT(wav.samples.end() - start, 8192);
        const std::vector<int16_t> note(start + 200, start + 200 + 4096);
        EXPECT_NEAR(test::dominant_frequency(note, wav.rate), pitch, pitch * 0.005);
        played[mode] = wav.samples;
    }
    EXPECT_NE(played["korvel"], played["pcjr"]);
}

}  // namespace
}  // namespace korvel
