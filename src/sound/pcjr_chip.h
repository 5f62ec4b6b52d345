// The sound chip of the PCjr (a TI SN76496, the chip the games' tone sounds
// were written for): three square-wave tone voices and a noise voice, each
// with a 4-bit attenuator in 2 dB steps (15 is silent). It is rendered
// band-limited at SAMPLE_RATE: the chip runs at an integer multiple of that
// rate and is filtered down.
#pragma once

#include <cstdint>

#include "core/sound_record.h"

namespace korvel {

constexpr int CHIP_CLOCK = 3579545;  // Hz; a tone divisor d plays CHIP_CLOCK / 32 / d Hz
constexpr int CHIP_TONE_VOICES = 3;
constexpr int CHIP_NOISE_VOICE = 3;

// Noise control bits (the low three of the note's fourth byte).
constexpr int NOISE_RATE_MASK = 3;     // 0..2: CHIP_CLOCK / 512, / 1024, / 2048; 3: tone voice 2's rate
constexpr int NOISE_RATE_OF_VOICE_2 = 3;
constexpr int NOISE_WHITE = 4;         // clear: periodic noise
constexpr int NOISE_CONTROL_MASK = 7;  // every other bit is unused

// The noise register: 15 bits, its bit 0 the noise voice's output. Writing
// the noise control sets it to NOISE_SEED (sound_record.h), its top bit alone.
// The register after one shift to the right: the top bit takes bit 0
// (periodic noise) or bit 0 XOR bit 1 (white noise, under NOISE_WHITE).
uint16_t next_noise_register(uint16_t r, int control);

// All voices silent, the counters and the noise register reset, the filters empty.
void chip_reset();
// Voice 0..2's 10-bit divisor. Divisors 0..3 (a rest, or above the audible
// range) stop the voice's counter and hold its output low.
void chip_set_tone(int voice, int divisor);
// The noise voice's control (bits beyond NOISE_CONTROL_MASK are ignored);
// writing it resets the noise register, as on the chip.
void chip_set_noise(int control);
// Voice 0..3's attenuation, 0..15 in 2 dB steps (higher bits are ignored).
void chip_set_attenuation(int voice, int attenuation);
// Writes the next count samples of the chip's output.
void chip_render(int16_t* out, int count);

}  // namespace korvel
