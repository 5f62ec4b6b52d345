/*
 * Checks sounds made of recorded samples rather than notes: how their bytes become 16-bit samples,
 * how long they play and when their flag is set. Each test installs a sound as number 1, and those
 * that play it start it with DONE as its flag. Most then let one helper alternate ticks and blocks
 * until that flag shows, and compare the output it gathered with the tick it reports.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "console/console.h"
#include "sound/sound.h"
#include "sound/sound_test_support.h"

namespace korvel {
namespace {

using test::install_sound;
using test::sampled_sound;

constexpr int DONE = 41;

class SampledSound : public sound_test {
protected:
    // Ticks and blocks until the flag is set; the samples of every block
    // rendered before that tick, and the tick that set it.
    static std::vector<int16_t> play_to_end(int& end_tick) {
        std::vector<int16_t> out;
        // If the flag never comes, the loop gives up and end_tick is left at 1000.
        for (end_tick = 1; end_tick < 1000; ++end_tick) {
            sound_tick();
            // Tested between tick and block, so a sound that ends on tick 1 returns no samples at
            // all.
            if (get_flag(DONE)) break;
            mix_block();
            out.insert(out.end(), synth().mix_buffer.begin(), synth().mix_buffer.end());
        }
        return out;
    }
};

TEST_F(SampledSound, PrepareMakesSignedSixteenBitSamples) {
    // Each byte becomes (byte - 128) * 16: 0 gives -2048, 128 gives silence and 100 gives -28 * 16
    // = -448.
    install_sound(1, sampled_sound(4, {0, 128, 255, 100}));
    EXPECT_EQ(state.sounds[1].samples, (std::vector<int16_t>{-2048, 0, 2032, -448}));
}

TEST_F(SampledSound, ACountBeyondTheDataIsCutAtItsEnd) {
    struct cut_case {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t kept;
        const char* console;
    };
    const cut_case cases[] = {
        {"count past the samples", sampled_sound(10, {1, 2, 3}), 3,
         "sound 1: offset 8 announces 10 samples, but only 3 follow the header at offset 54"},
        {"header cut short", {1, 0, 0, 0, 0, 0, 0, 0, 5, 0}, 0, "announces 5 samples, but only 0 follow"},
    };
    for (const cut_case& c : cases) {
        SCOPED_TRACE(c.what);
        install_sound(1, c.bytes);
        EXPECT_EQ(state.sounds[1].samples.size(), c.kept);
        EXPECT_NE(console_history().find(c.console), std::string::npos) << console_history();
    }
}

// The samples play once at about 8 kHz, and the flag comes with the tick
// after the block in which they ran out.
TEST_F(SampledSound, PlaysItsSamplesOnceThenEnds) {
    const size_t count = 1000;
    install_sound(1, sampled_sound(uint16_t(count), std::vector<uint8_t>(count, 200)));
    start_sound(1, DONE);
    int end_tick = 0;
    const std::vector<int16_t> out = play_to_end(end_tick);
    const long last = test::last_sound(out);
    const double expected = double(count) * SAMPLE_RATE / 8000;
    EXPECT_NEAR(double(last + 1), expected, expected / 100);
    // The byte 200 is stored as 72 * 16 = 1152; times 200, shifted right by 4, that gives 14400.
    const int16_t level = int16_t((200 - 128) * 16 * 200 >> 4);
    EXPECT_TRUE(std::all_of(out.begin(), out.begin() + last + 1, [&](int16_t s) { return s == level; }));
    // Dividing gives the last audible block counted from 0; one more is its tick, and another the
    // tick that sets the flag.
    EXPECT_EQ(end_tick, int(last / MIX_BLOCK_SAMPLES) + 2);
    EXPECT_EQ(synth().playing_sound, -1);
}

TEST_F(SampledSound, WithSoundOffItIsSilentAndEndsOnTheSameTick) {
    const std::vector<uint8_t> bytes = sampled_sound(900, std::vector<uint8_t>(900, 30));
    install_sound(1, bytes);
    start_sound(1, DONE);
    int audible_end = 0;
    play_to_end(audible_end);

    set_flag(DONE, 0);
    set_flag(9, 0);
    start_sound(1, DONE);
    int silent_end = 0;
    const std::vector<int16_t> out = play_to_end(silent_end);
    EXPECT_EQ(test::last_sound(out), -1);
    EXPECT_EQ(silent_end, audible_end);
}

TEST_F(SampledSound, WithoutSamplesItEndsAtTheFirstTick) {
    install_sound(1, sampled_sound(0, {}));
    start_sound(1, DONE);
    int end_tick = 0;
    play_to_end(end_tick);
    EXPECT_EQ(end_tick, 1);
}

TEST_F(SampledSound, StopSilencesItAtOnce) {
    install_sound(1, sampled_sound(3000, std::vector<uint8_t>(3000, 250)));
    start_sound(1, DONE);
    run_blocks(2);
    stop_sound();
    // No tick comes between the stop and this block, so the silence must come from stop_sound
    // itself.
    mix_block();
    EXPECT_EQ(test::last_sound({synth().mix_buffer.begin(), synth().mix_buffer.end()}), -1);
    EXPECT_FALSE(get_flag(DONE));
}

}  // namespace
}  // namespace korvel
