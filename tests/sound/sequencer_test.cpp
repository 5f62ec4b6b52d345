#include <algorithm>
#include <string>
#include <vector>

#include "console/console.h"
#include "core/options.h"
#include "sound/sound.h"
#include "sound/sound_test_support.h"
#include "support/fresh_start.h"

namespace korvel {
namespace {

using test::install_sound;
using test::tone_sound;
using test::voice;

// The flag handed to start_sound as the signal that the sound is over; DONE + 1 serves where a
// second start needs a flag of its own.
constexpr int DONE = 40;

class Sequencer : public sound_test {};

bool console_has(const std::string& text) { return console_history().find(text) != std::string::npos; }

// A note of duration d sounds for d steps (0 for one); the step after reads
// the end marker and silences the voice, and with its last voice the sound
// has ended: the flag comes in that same step.
TEST_F(Sequencer, ANoteSoundsForItsDurationThenTheVoiceEnds) {
    for (const uint16_t duration : {0, 1, 3, 10}) {
        SCOPED_TRACE(duration);
        start_fresh();
        set_flag(9, 1);
        install_sound(1, tone_sound({{{duration, 100, 0}}}));
        start_sound(1, DONE);
        const int sounding = std::max<int>(duration, 1);
        for (int step = 1; step <= sounding; ++step) {
            run_steps(1);
            EXPECT_EQ(channel(0).volume, 255) << "step " << step;
        }
        EXPECT_FALSE(get_flag(DONE));
        run_steps(1);
        EXPECT_EQ(channel(0).ended, 1);
        EXPECT_EQ(channel(0).volume, 0);
        EXPECT_EQ(channel(4).volume, 0);
        EXPECT_TRUE(get_flag(DONE));
        EXPECT_EQ(synth().playing_sound, -1);
        EXPECT_EQ(state.sounds[1].sound_flags & SOUND_PLAYING, 0);
    }
}

// The step after the longest voice's durations reads its end marker: the
// sound ends there, and not a step before.
TEST_F(Sequencer, TheFlagIsSetInTheStepTheLastVoiceEnds) {
    struct flag_case {
        const char* what;
        std::vector<voice> voices;
        int ended_step;  // the last voice ends in this step
    };
    const flag_case cases[] = {
        {"four voices of three ticks each",
         {{{3, 100, 0}}, {{1, 200, 0}, {2, 300, 0}}, {{2, 50, 0}, {1, 60, 0}}, {{1, 5, 0}, {0, 5, 0}, {1, 5, 0}}},
         4},
        {"the longest voice decides", {{{2, 100, 0}}, {}, {{5, 300, 2}}, {{1, 4, 0}}}, 6},
        {"only end markers", {}, 1},
    };
    for (const flag_case& c : cases) {
        SCOPED_TRACE(c.what);
        start_fresh();
        set_flag(9, 1);
        install_sound(2, tone_sound(c.voices));
        start_sound(2, DONE);
        run_steps(c.ended_step - 1);
        EXPECT_FALSE(get_flag(DONE));
        EXPECT_EQ(synth().playing_sound, 2);
        run_steps(1);
        for (int v = 0; v < VOICE_COUNT; ++v) EXPECT_EQ(channel(v).ended, 1) << "voice " << v;
        EXPECT_TRUE(get_flag(DONE));
    }
}

// Its notes still count their time: the flag comes in the block it would
// with the sound on.
TEST_F(Sequencer, WithSoundOffASoundPlaysSilentlyAndStillEnds) {
    const std::vector<uint8_t> bytes = tone_sound({{{30, 100, 0}}, {}, {}, {{30, 4, 0}}});
    install_sound(1, bytes);
    start_sound(1, DONE);
    const int audible_end = flag_block(DONE);
    ASSERT_GT(audible_end, 1);

    set_flag(DONE, 0);
    set_flag(9, 0);
    start_sound(1, DONE);
    run_blocks(1);
    for (int c = 0; c < CHANNEL_COUNT; ++c) EXPECT_EQ(channel(c).volume, 0) << "channel " << c;
    EXPECT_TRUE(std::all_of(synth().mix_buffer.begin(), synth().mix_buffer.end(), [](int16_t s) { return s == 0; }));
    EXPECT_EQ(flag_block(DONE) + 1, audible_end);
}

TEST_F(Sequencer, StopSoundLeavesTheFlagUnset) {
    install_sound(1, tone_sound({{{3, 100, 0}}}));
    start_sound(1, DONE);
    run_steps(2);
    stop_sound();
    EXPECT_EQ(synth().playing_sound, -1);
    EXPECT_EQ(channel(0).env_state, ENV_RELEASE);
    run_blocks(20);
    EXPECT_FALSE(get_flag(DONE));
}

TEST_F(Sequencer, StartingAnotherSoundLeavesTheFirstFlagUnset) {
    install_sound(1, tone_sound({{{3, 100, 0}}}));
    install_sound(2, tone_sound({{{5, 200, 0}}}));
    start_sound(1, DONE);
    run_steps(1);
    start_sound(2, DONE + 1);
    EXPECT_EQ(state.sounds[1].sound_flags & SOUND_PLAYING, 0);
    EXPECT_EQ(flag_step(DONE + 1), 6);  // five steps of its note, then its end
    EXPECT_FALSE(get_flag(DONE));
}

TEST_F(Sequencer, ASecondStartOfThePlayingSoundChangesNothing) {
    install_sound(1, tone_sound({{{3, 100, 0}}}));
    set_flag(DONE + 1, 1);
    start_sound(1, DONE);
    run_steps(2);
    start_sound(1, DONE + 1);
    EXPECT_TRUE(get_flag(DONE + 1));  // the ignored start's flag is not touched
    EXPECT_EQ(flag_step(DONE), 2);    // step 4 of the first start
}

TEST_F(Sequencer, DivisorZeroKeepsThePreviousNoteReleasing) {
    install_sound(1, tone_sound({{{2, 100, 0}, {3, 0, 0}}}));
    start_sound(1, DONE);
    run_steps(2);
    run_steps(1);  // reads the rest
    EXPECT_EQ(channel(0).period, 1000);
    EXPECT_EQ(channel(0).volume, 255);
    EXPECT_EQ(channel(0).env_state, ENV_RELEASE);
    EXPECT_EQ(channel(4).env_state, ENV_RELEASE);
    const int before = channel(0).envelope;
    mix_block();  // steps on within the rest
    EXPECT_LT(channel(0).envelope, before);
    EXPECT_TRUE(std::any_of(synth().mix_buffer.begin(), synth().mix_buffer.end(), [](int16_t s) { return s != 0; }));
}

TEST_F(Sequencer, AttenuationGivesTheVolume) {
    const std::pair<int, int> cases[] = {{0, 255}, {1, 253}, {14, 227}, {15, 0}};
    for (const auto& [attenuation, volume] : cases) {
        SCOPED_TRACE(attenuation);
        install_sound(1, tone_sound({{{5, 100, attenuation}}}));
        start_sound(1, DONE);
        run_steps(1);
        EXPECT_EQ(channel(0).volume, volume);
        EXPECT_EQ(channel(4).volume, volume * 2 / 3);
        stop_sound();
    }
}

TEST_F(Sequencer, ShadowChannelsPlayTheToneVoicesDetuned) {
    struct shadow_case {
        int divisor, period, shadow_period;
    };
    // 100 x 1007 / 1000 is 100 again, so that shadow goes one higher.
    const shadow_case cases[] = {{100, 1000, 1007}, {10, 100, 101}, {1023, 10230, 10301}};
    for (const shadow_case& c : cases) {
        SCOPED_TRACE(c.divisor);
        install_sound(1, tone_sound({{}, {}, {{5, c.divisor, 0}}, {{5, 7, 0}}}));
        start_sound(1, DONE);
        run_steps(1);
        EXPECT_EQ(channel(2).period, c.period);
        EXPECT_EQ(channel(6).period, c.shadow_period);
        EXPECT_EQ(channel(6).volume, 170);
        EXPECT_EQ(channel(3).volume, 255);  // the noise voice, without a shadow
        EXPECT_EQ(channel(4).volume, 0);
        stop_sound();
    }
}

TEST_F(Sequencer, EnvelopeAttacksDecaysSustainsAndReleases) {
    struct envelope_case {
        int attenuation, volume, decay_blocks, release_blocks;
    };
    // From full level down to volume x 100 in steps of 1000 a block, then
    // to 0 in steps of 7500.
    const envelope_case cases[] = {{0, 255, 40, 4}, {14, 227, 42, 4}};
    for (const envelope_case& c : cases) {
        SCOPED_TRACE(c.volume);
        install_sound(1, tone_sound({{{1000, 100, c.attenuation}}}));
        start_sound(1, DONE);
        run_steps(1);  // reads the note; the blocks step on within it
        const sound_channel& ch = channel(0);
        EXPECT_EQ(ch.env_state, ENV_ATTACK);
        mix_block();
        EXPECT_EQ(ch.env_state, ENV_DECAY);
        EXPECT_EQ(ch.envelope, ENVELOPE_FULL);
        int decays = 0;
        while (ch.env_state == ENV_DECAY && decays <= 100) {
            const int before = ch.envelope;
            mix_block();
            if (ch.envelope == before - 1000) ++decays;
        }
        EXPECT_EQ(decays, c.decay_blocks);
        EXPECT_EQ(ch.env_state, ENV_SUSTAIN);
        EXPECT_EQ(ch.envelope, c.volume * 100);
        mix_block();
        EXPECT_EQ(ch.envelope, c.volume * 100);
        release_note(0);
        EXPECT_EQ(channel(4).env_state, ENV_RELEASE);
        int releases = 0;
        while (ch.envelope > 0 && releases <= 100) {
            mix_block();
            ++releases;
        }
        EXPECT_EQ(releases, c.release_blocks);
        stop_sound();
    }
}

// The step through the 64 entries of the wave plays every divisor at the
// sound chip's pitch, 3,579,545 / 32 / d Hz.
TEST(TonePitch, EveryDivisorIsWithinATenthOfAPercentOfTheChipsPitch) {
    for (int divisor = 1; divisor <= 1023; ++divisor) {
        // The step is a fraction of PHASE_SCALE per sample, and WAVE_LEN entries make one period,
        // so this turns it back into Hz. Divisor 100 should come out near 1118.6 Hz.
        const double played = double(phase_step(10 * divisor)) * SAMPLE_RATE / (WAVE_LEN * double(PHASE_SCALE));
        EXPECT_NEAR(played / (3579545.0 / 32 / divisor), 1.0, 0.001) << "divisor " << divisor;
    }
}

TEST(ToneWaveform, RisesToTopThenRisesFromBelowZero) {
    const auto& wave = tone_waveform();
    for (int i = 0; i < WAVE_LEN; ++i) {
        // Entries 0 to 30 climb from 0 to 240, and 33 to 63 from -248 to -8. The two in the middle
        // leave the line: 31 is 255 instead of 248, and 32 is 0 instead of -256.
        const int expected = i < 31 ? 8 * i : i == 31 ? 255 : i == 32 ? 0 : 8 * i - 512;
        EXPECT_EQ(wave[size_t(i)], expected) << "entry " << i;
    }
}

// All four voices play the one note list that follows the header.
std::vector<uint8_t> shared_voice(const std::vector<uint8_t>& tail) {
    // Four offsets, low byte first, each pointing to byte 8, the first one behind this header.
    std::vector<uint8_t> bytes = {8, 0, 8, 0, 8, 0, 8, 0};
    for (const uint8_t b : tail) bytes.push_back(b);  // not a range insert, which GCC 12 warns about falsely
    return bytes;
}

TEST_F(Sequencer, AVoiceEndsAtTheEndOfItsData) {
    // A voice whose notes stop short ends in the step that finds them gone,
    // as at an end marker.
    struct bad_case {
        const char* what;
        std::vector<uint8_t> bytes;
        int flag_step;
        const char* console;  // nullptr: nothing to report
    };
    std::vector<uint8_t> past_end = tone_sound({});
    past_end[2] = 0xFF;
    past_end[3] = 0x7F;
    const bad_case cases[] = {
        {"voice list past the end", past_end, 1, "sound 1: voice 1 reaches offset 32767 without an end marker"},
        {"no end marker", shared_voice({3, 0, 6, 4, 0}), 4,
         "sound 1: voice 3 reaches offset 13 without an end marker (the data ends at 13)"},
        {"a note cut short", shared_voice({3, 0, 6}), 1, "sound 1: voice 0 reaches offset 8"},
        {"a two-byte end marker at the end, as the games write it", shared_voice({3, 0, 6, 4, 0, 0xFF, 0xFF}), 4,
         nullptr},
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.what);
        start_fresh();
        set_flag(9, 1);
        install_sound(1, c.bytes);
        start_sound(1, DONE);
        EXPECT_EQ(flag_step(DONE), c.flag_step);
        if (c.console) EXPECT_TRUE(console_has(c.console)) << console_history();
        else EXPECT_FALSE(console_has("without an end marker")) << console_history();
    }
}

TEST_F(Sequencer, KindTwoEndsAtItsFirstTick) {
    install_sound(1, {2, 0, 0, 0});
    start_sound(1, DONE);
    EXPECT_EQ(synth().playing_sound, 1);
    EXPECT_EQ(state.sounds[1].kind, 2);
    EXPECT_EQ(flag_block(DONE), 1);
}

TEST_F(Sequencer, SoundsThatCannotPlayAreIgnored) {
    install_sound(2, {5, 0, 0, 0});
    struct ignored_case {
        const char* what;
        int number;
        const char* console;
    };
    const ignored_case cases[] = {{"not loaded", 1, "sound: sound 1 is not loaded"},
                                  {"an unknown kind", 2, "sound 2: kind 5 at offset 0 is not a kind that plays"}};
    for (const ignored_case& c : cases) {
        SCOPED_TRACE(c.what);
        set_flag(DONE, 1);
        start_sound(c.number, DONE);
        EXPECT_EQ(synth().playing_sound, -1);
        EXPECT_TRUE(get_flag(DONE));
        EXPECT_TRUE(console_has(c.console)) << console_history();
    }
}

TEST_F(Sequencer, WithoutSoundOutputTheFlagIsSetAtOnce) {
    options.no_sound = 1;
    install_sound(1, tone_sound({{{30, 100, 0}}}));
    start_sound(1, DONE);
    EXPECT_TRUE(get_flag(DONE));
    EXPECT_EQ(synth().playing_sound, -1);
    EXPECT_EQ(state.sounds[1].sound_flags & SOUND_PLAYING, 0);
}

TEST_F(Sequencer, UnloadingThePlayingSoundStopsIt) {
    install_sound(1, tone_sound({{{30, 100, 0}}}));
    start_sound(1, DONE);
    run_steps(2);
    unload_sound(1);
    EXPECT_EQ(synth().playing_sound, -1);
    EXPECT_TRUE(state.sounds[1].data.empty());
    EXPECT_EQ(state.dir_sound[1].entry_flags & ENTRY_LOADED, 0);
    run_blocks(40);
    EXPECT_FALSE(get_flag(DONE));
}

}  // namespace
}  // namespace korvel
