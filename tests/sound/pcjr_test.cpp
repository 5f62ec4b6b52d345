#include <cmath>
#include <string>
#include <vector>

#include "core/options.h"
#include "sound/pcjr_chip.h"
#include "sound/sound.h"
#include "sound/sound_test_support.h"
#include "support/fresh_start.h"
#include "support/sound_analysis.h"

namespace korvel {
namespace {

using test::install_sound;
using test::tone_sound;

constexpr int DONE = 43;
constexpr double CHIP_TONE_HZ = 3579545.0 / 32;  // divided by the divisor

void choose_mode(int mode) {
    options.sound_mode = mode;
    choose_synthesis();
}

struct rendered {
    std::vector<int16_t> samples;
    int flag_block = -1;  // the block (from 1) in which the sound's flag was set
};

// Plays the sound from a fresh start in the mode for that many blocks, as a
// driver would.
rendered play(const std::vector<uint8_t>& bytes, int mode, int blocks, bool sound_on = true) {
    start_fresh();
    set_flag(9, sound_on);
    choose_mode(mode);
    install_sound(1, bytes);
    start_sound(1, DONE);
    rendered out;
    for (int b = 1; b <= blocks; ++b) {
        sound_tick();
        mix_block();
        out.samples.insert(out.samples.end(), synth().mix_buffer.begin(), synth().mix_buffer.end());
        if (out.flag_block < 0 && get_flag(DONE)) out.flag_block = b;
    }
    return out;
}

std::vector<int16_t> render(const std::vector<uint8_t>& bytes, int mode, int blocks) {
    return play(bytes, mode, blocks).samples;
}

// Where voice v's first note starts in a tone sound's bytes.
size_t first_note(const std::vector<uint8_t>& bytes, int v) {
    return bytes[size_t(2 * v)] | size_t(bytes[size_t(2 * v + 1)]) << 8;
}

constexpr int SECOND_BLOCKS = SAMPLE_RATE / MIX_BLOCK_SAMPLES + 1;
constexpr size_t SETTLED = SAMPLE_RATE / 4;  // the output's high-pass has settled

TEST(PcjrSound, AttenuationStepsAreTwoDecibelsApart) {
    const auto loudness = [](int attenuation) {
        const std::vector<int16_t> out = render(tone_sound({{{120, 100, attenuation}}}), SOUND_MODE_PCJR, SECOND_BLOCKS);
        return test::ac_rms(out, SETTLED, size_t(SAMPLE_RATE));
    };
    const double full = loudness(0);
    ASSERT_GT(full, 1000);
    for (const int attenuation : {1, 2, 5, 10, 14}) {
        SCOPED_TRACE(attenuation);
        EXPECT_NEAR(20 * std::log10(loudness(attenuation) / full), -2.0 * attenuation, 0.1);
    }
    const std::vector<int16_t> silent = render(tone_sound({{{120, 100, 15}}}), SOUND_MODE_PCJR, SECOND_BLOCKS);
    EXPECT_EQ(test::last_sound(silent), -1);
}

// The noise register is 15 bits. Periodic noise circulates its one set bit,
// so it repeats every 15 shifts and is high for one of them; white noise
// feeds back bits 0 and 1 and repeats after 32767 shifts, high for 16384.
TEST(PcjrSound, NoiseIsTheRegistersPeriodicOrWhiteSequence) {
    struct noise_case {
        int control;        // the rate bits
        int voice_2;        // voice 2's divisor (silent), or 0
        double shift_rate;  // Hz
    };
    const noise_case cases[] = {
        {0, 0, 3579545.0 / 512}, {1, 0, 3579545.0 / 1024}, {2, 0, 3579545.0 / 2048}, {3, 100, CHIP_TONE_HZ / 100},
    };
    const auto noise = [](const noise_case& c, int kind) {
        const std::vector<int16_t> out =
            render(tone_sound({{}, {}, {{600, c.voice_2, 15}}, {{600, c.control | kind, 0}}}), SOUND_MODE_PCJR,
                   3 * SECOND_BLOCKS);
        return std::vector<int16_t>(out.begin() + long(SETTLED), out.end());
    };
    // The share of the power on the harmonics of the 15-shift period.
    const auto on_harmonics = [](const std::vector<int16_t>& samples, double fundamental) {
        const std::vector<double> power = test::power_spectrum(samples);
        const double bin_hz = double(SAMPLE_RATE) / double(2 * power.size());
        double total = 0, lines = 0;
        for (size_t k = 1; k < power.size(); ++k) {
            total += power[k];
            const double harmonic = double(k) * bin_hz / fundamental;
            if (std::abs(harmonic - std::round(harmonic)) * fundamental <= 3 * bin_hz) lines += power[k];
        }
        return lines / total;
    };
    const double white_high = 16384.0 / 32767, periodic_high = 1.0 / 15;
    const double rms_ratio = std::sqrt(white_high * (1 - white_high) / (periodic_high * (1 - periodic_high)));
    for (const noise_case& c : cases) {
        SCOPED_TRACE(c.control);
        const std::vector<int16_t> periodic = noise(c, 0), white = noise(c, NOISE_WHITE);
        EXPECT_GT(on_harmonics(periodic, c.shift_rate / 15), 0.9);
        EXPECT_LT(on_harmonics(white, c.shift_rate / 15), 0.1);
        // Above 10 kHz the output is filtered away: the fastest rate loses some.
        if (c.control != 0) {
            EXPECT_NEAR(test::ac_rms(white, 0, white.size()) / test::ac_rms(periodic, 0, periodic.size()), rms_ratio,
                        rms_ratio * 0.05);
        }
    }
}

// The register's bits, one after another as they pass through it: x[s + j]
// is bit j after s shifts, the seed puts x[14] = 1 over fourteen zeros, and
// each shift feeds in the bit it ends: for white noise the XOR of the two
// that leave bits 0 and 1 (x[s - 1] and x[s]), for periodic noise the one
// that leaves bit 0. White noise thus runs 32767 shifts before it repeats,
// 16384 of them high; periodic noise 15, one of them high.
TEST(PcjrSound, NoiseRegisterFollowsItsFeedbackExactly) {
    struct feedback_case {
        int control;
        int period;
        int high;  // shifts of a period with bit 0 high
    };
    for (const feedback_case& c : {feedback_case{NOISE_WHITE, 32767, 16384}, feedback_case{0, 15, 1}}) {
        SCOPED_TRACE(c.control);
        std::vector<int> x(14, 0);
        x.push_back(1);
        uint16_t r = NOISE_SEED;
        int high = 0, period = 0;
        for (size_t s = 1; s <= 2 * size_t(c.period); ++s) {
            x.push_back(c.control == NOISE_WHITE ? x[s - 1] ^ x[s] : x[s - 1]);
            r = next_noise_register(r, c.control | 3);  // the rate bits change nothing
            uint16_t expected = 0;
            for (size_t j = 0; j < 15; ++j) expected = uint16_t(expected | x[s + j] << j);
            ASSERT_EQ(r, expected) << "shift " << s;
            if (s <= size_t(c.period)) high += r & 1;
            if (period == 0 && r == NOISE_SEED) period = int(s);
        }
        EXPECT_EQ(period, c.period);
        EXPECT_EQ(high, c.high);
    }
}

// Note durations count sixtieths of a second, whatever the block size.
TEST(PcjrSound, SixtyUnitsLastOneSecond) {
    for (const uint16_t duration : {1, 30, 60, 600}) {
        SCOPED_TRACE(duration);
        const int blocks = duration * SAMPLE_RATE / 60 / MIX_BLOCK_SAMPLES + 4;
        const rendered out = play(tone_sound({{{duration, 100, 0}}}), SOUND_MODE_PCJR, blocks);
        const double end = duration * double(SAMPLE_RATE) / 60;
        EXPECT_NEAR(double(test::last_edge(out.samples, 4, 2000)), end, MIX_BLOCK_SAMPLES);
        // The voice reads its end marker as the note is over, and the sound
        // ends with it: the flag comes in the block that holds that sample.
        EXPECT_EQ(out.flag_block, int(std::ceil(end)) / MIX_BLOCK_SAMPLES + 1);
    }
}

// Notes at 9.3 kHz and above have no harmonic below 8 kHz: whatever the
// output holds there has folded back from above half the sample rate.
TEST(PcjrSound, HighNotesDoNotFoldBack) {
    const auto power_below = [](int divisor, double hz) {
        const std::vector<int16_t> out = render(tone_sound({{{600, divisor, 0}}}), SOUND_MODE_PCJR, 3 * SECOND_BLOCKS);
        const std::vector<double> power = test::power_spectrum({out.begin() + long(SETTLED), out.end()});
        const double bin_hz = double(SAMPLE_RATE) / double(2 * power.size());
        double sum = 0;
        for (size_t k = 1; double(k) * bin_hz < hz; ++k) sum += power[k];
        return sum;
    };
    const double tone = power_below(100, SAMPLE_RATE / 2.0);
    for (const int divisor : {5, 8, 12}) {
        SCOPED_TRACE(divisor);
        EXPECT_LT(power_below(divisor, 8000) / tone, 1e-4);  // 40 dB down
    }
}

TEST(PcjrSound, WithSoundOffASoundPlaysSilentlyAndEndsAtTheSameTime) {
    const std::vector<uint8_t> bytes = tone_sound({{{30, 100, 0}}, {}, {}, {{20, 5, 0}}});
    const rendered on = play(bytes, SOUND_MODE_PCJR, 40), off = play(bytes, SOUND_MODE_PCJR, 40, false);
    EXPECT_GE(test::last_sound(on.samples), 0);
    EXPECT_EQ(test::last_sound(off.samples), -1);
    EXPECT_GT(on.flag_block, 0);
    EXPECT_EQ(off.flag_block, on.flag_block);
}

struct bad_case {
    const char* what;
    std::vector<uint8_t> bytes, same_as;  // same_as empty: silent
};

// Bytes the notes do not use change nothing; notes no one can hear are silent.
std::vector<bad_case> bad_cases() {
    std::vector<bad_case> cases;
    for (const int divisor : {0, 1, 2, 3})
        cases.push_back({"divisor", tone_sound({{{30, divisor, 0}}, {{30, divisor, 3}}}), {}});
    std::vector<uint8_t> high_bits = tone_sound({{{30, 100, 4}}, {}, {}, {{30, 6, 2}}});
    high_bits[first_note(high_bits, 0) + 4] |= 0xF0;
    high_bits[first_note(high_bits, 3) + 4] |= 0x90;
    cases.push_back({"attenuation with high bits", high_bits, tone_sound({{{30, 100, 4}}, {}, {}, {{30, 6, 2}}})});
    std::vector<uint8_t> control = tone_sound({{}, {}, {}, {{30, 5, 0}}});
    control[first_note(control, 3) + 2] = 0x3F;
    control[first_note(control, 3) + 3] = 0xED;
    cases.push_back({"noise control with unused bits", control, tone_sound({{}, {}, {}, {{30, 5, 0}}})});
    return cases;
}

// Both modes: the synthesis's noise comes from the random generator, which
// every render starts from the same seed.
TEST(PcjrSound, BadNotesGiveDefinedResults) {
    for (const bad_case& c : bad_cases()) {
        SCOPED_TRACE(c.what);
        for (const int mode : {SOUND_MODE_KORVEL, SOUND_MODE_PCJR}) {
            SCOPED_TRACE(mode);
            const std::vector<int16_t> out = render(c.bytes, mode, 30);
            if (c.same_as.empty()) EXPECT_EQ(test::last_sound(out), -1);
            else EXPECT_EQ(out, render(c.same_as, mode, 30));
        }
    }
}

}  // namespace
}  // namespace korvel
