#include "sound/pcjr_chip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "core/context.h"
#include "sound/synth.h"

namespace korvel {

namespace {

// The chip is run at four times the output rate. Each of its samples is the
// exact average of the voices over its span (every output change is split
// between the two samples it falls between), and a low-pass filter takes
// the four down to one output sample, so even the highest notes do not fold
// back into the audible range.
constexpr int OVERSAMPLING = 4;
constexpr int CHIP_RATE = SAMPLE_RATE * OVERSAMPLING;

// Time is counted in units that make both spans whole numbers: the chip's
// counters count at CHIP_CLOCK / 16 Hz, a counter tick lasts TICK_UNITS and
// a chip sample STEP_UNITS.
constexpr int64_t TICK_UNITS = int64_t(CHIP_RATE) * 16;
constexpr int64_t STEP_UNITS = CHIP_CLOCK;

// The noise counter's three fixed divisors are 16, 32 and 64: the register
// shifts every second time the counter runs out, at CHIP_CLOCK / 512, / 1024
// or / 2048 Hz.
constexpr int NOISE_DIVISOR = 16;
constexpr int NOISE_TOP_BIT = 14;

// A voice at attenuation 0 swings between 0 and this; four voices fit 16 bits.
constexpr double FULL_LEVEL = 8191;

// The low-pass filter: a Kaiser-windowed sinc, cut off at 10 kHz below the
// output's 11,025 Hz limit, in 14-bit fixed point.
constexpr int TAPS = 96;
constexpr double CUTOFF_HZ = 10000;
constexpr double KAISER_BETA = 7;
constexpr int FILTER_ONE = 1 << 14;
constexpr int HISTORY = TAPS - OVERSAMPLING;
static_assert(HISTORY == CHIP_FILTER_HISTORY);

// The chip's output is one-sided, as the real one is; the sound hardware
// after it passes no direct current, which this high-pass (about 5 Hz) does.
constexpr float DC_POLE = 0.9986f;

constexpr int RUN_SAMPLES = MIX_BLOCK_SAMPLES;  // the most chip_render works on at once

chip_state& chip() { return ctx().sound.chip; }

const std::array<int, 16>& attenuation_levels() {
    static const std::array<int, 16> levels = [] {
        std::array<int, 16> out = {};
        for (int a = 0; a < CHIP_SILENT; ++a) out[size_t(a)] = int(std::lround(FULL_LEVEL * std::pow(10.0, -a / 10.0)));
        return out;
    }();
    return levels;
}

const std::array<int16_t, TAPS>& filter_taps() {
    static const std::array<int16_t, TAPS> taps = [] {
        std::array<double, TAPS> h = {};
        const double centre = (TAPS - 1) / 2.0;
        const double fc = CUTOFF_HZ / CHIP_RATE;
        double sum = 0;
        for (int k = 0; k < TAPS; ++k) {
            const double x = k - centre;
            const double sinc = 2 * fc * (x == 0 ? 1 : std::sin(2 * std::numbers::pi * fc * x) / (2 * std::numbers::pi * fc * x));
            const double r = x / centre;
            h[size_t(k)] = sinc * std::cyl_bessel_i(0.0, KAISER_BETA * std::sqrt(std::max(0.0, 1 - r * r))) /
                           std::cyl_bessel_i(0.0, KAISER_BETA);
            sum += h[size_t(k)];
        }
        std::array<int16_t, TAPS> out = {};
        int total = 0;
        for (int k = 0; k < TAPS; ++k) {
            out[size_t(k)] = int16_t(std::lround(h[size_t(k)] / sum * FILTER_ONE));
            total += out[size_t(k)];
        }
        out[TAPS / 2] = int16_t(out[TAPS / 2] + FILTER_ONE - total);  // a constant passes unchanged
        return out;
    }();
    return taps;
}

// Counter ticks between two runs-out of the voice's counter; 0 when it stands.
int half_period(int v) {
    if (v < CHIP_TONE_VOICES) {
        const int d = chip().voices[size_t(v)].divisor;
        return d >= FIRST_AUDIBLE_DIVISOR ? d : 0;
    }
    const int rate = chip().noise_control & NOISE_RATE_MASK;
    return rate == NOISE_RATE_OF_VOICE_2 ? half_period(2) : NOISE_DIVISOR << rate;
}

// The counter of voice v has run out: a tone flips its output, the noise
// register shifts on every second time.
void count_out(int v) {
    chip_voice& voice = chip().voices[size_t(v)];
    if (v < CHIP_TONE_VOICES) {
        voice.high ^= 1;
        return;
    }
    chip().noise_phase ^= 1;
    if (chip().noise_phase == 0) return;
    chip().noise_register = next_noise_register(chip().noise_register, chip().noise_control);
    voice.high = chip().noise_register & 1;
}

// Puts the change of voice's level at time t (units from the start of the
// run) into deltas, split between the two chip samples t lies between.
void put_change(chip_voice& voice, int64_t t, int* deltas) {
    const int level = voice.high ? attenuation_levels()[size_t(voice.attenuation)] : 0;
    const int change = level - voice.written;
    if (change == 0) return;
    voice.written = level;
    const int64_t at = t / STEP_UNITS;
    const int early = int(change * (STEP_UNITS - t % STEP_UNITS) / STEP_UNITS);
    deltas[at] += early;
    deltas[at + 1] += change - early;
}

void run_voice(int v, int64_t span, int* deltas) {
    chip_voice& voice = chip().voices[size_t(v)];
    const int half = half_period(v);
    if (half == 0) {
        voice.running = false;
        if (v < CHIP_TONE_VOICES) voice.high = 0;
    } else if (!voice.running) {
        voice.running = true;
        voice.left = half * TICK_UNITS;
    }
    put_change(voice, 0, deltas);  // what was written since the last run
    if (!voice.running) return;
    int64_t t = voice.left;
    for (; t < span; t += half * TICK_UNITS) {
        count_out(v);
        put_change(voice, t, deltas);
    }
    voice.left = t - span;
}

// The low-pass filter over four chip samples for each output sample, then
// the high-pass of the sound hardware.
void filter_down(const int16_t* samples, int count, int16_t* out) {
    const auto& taps = filter_taps();
    for (int j = 0; j < count; ++j) {
        const int16_t* x = samples + j * OVERSAMPLING;
        int sum = 0;
        for (int k = 0; k < TAPS; ++k) sum += int(x[k]) * int(taps[size_t(k)]);
        const float level = float(sum) / FILTER_ONE;
        chip().dc_out = level - chip().dc_in + DC_POLE * chip().dc_out;
        chip().dc_in = level;
        out[j] = int16_t(std::clamp(std::lround(chip().dc_out), -32768L, 32767L));
    }
}

void render_run(int16_t* out, int count) {
    const int steps = count * OVERSAMPLING;
    std::array<int, RUN_SAMPLES * OVERSAMPLING + 1> deltas;
    std::fill_n(deltas.begin(), steps + 1, 0);
    deltas[0] = chip().carry;
    for (int v = 0; v < 4; ++v) run_voice(v, steps * STEP_UNITS, deltas.data());
    chip().carry = deltas[size_t(steps)];

    std::array<int16_t, HISTORY + RUN_SAMPLES * OVERSAMPLING> samples;
    std::copy(chip().history.begin(), chip().history.end(), samples.begin());
    for (int n = 0; n < steps; ++n) {
        chip().level_sum += deltas[size_t(n)];
        samples[size_t(HISTORY + n)] = int16_t(chip().level_sum);
    }
    filter_down(samples.data(), count, out);
    std::copy_n(samples.begin() + steps, HISTORY, chip().history.begin());
}

}  // namespace

void chip_reset() { chip() = chip_state{}; }

void chip_set_tone(int voice, int divisor) { chip().voices[size_t(voice)].divisor = divisor & 0x3FF; }

uint16_t next_noise_register(uint16_t r, int control) {
    const int feedback = (control & NOISE_WHITE) ? (r ^ (r >> 1)) & 1 : r & 1;
    return uint16_t((r >> 1) | (feedback << NOISE_TOP_BIT));
}

void chip_set_noise(int control) {
    chip().noise_control = control & NOISE_CONTROL_MASK;
    chip().noise_register = NOISE_SEED;
    chip().voices[CHIP_NOISE_VOICE].high = NOISE_SEED & 1;
}

void chip_set_attenuation(int voice, int attenuation) { chip().voices[size_t(voice)].attenuation = attenuation & 0x0F; }

void chip_render(int16_t* out, int count) {
    for (int done = 0; done < count;) {
        const int run = std::min(count - done, RUN_SAMPLES);
        render_run(out + done, run);
        done += run;
    }
}

}  // namespace korvel
