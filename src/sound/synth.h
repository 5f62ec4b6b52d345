// The sequencer and the software synthesis: seven channels (tone voices
// 0..2, the noise voice 3, and 4..6, the detuned shadows of 0..2), rendered
// into blocks of 410 samples. A tone sound's notes step one sixtieth of a
// second at a time in both modes, as on the hardware the games were written
// for; in the PCjr mode they drive the sound chip of pcjr_chip.h instead.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/sound_record.h"
#include "sound/pcjr_chip.h"

namespace korvel {

constexpr int VOICE_COUNT = 4;
constexpr int NOISE_CHANNEL = 3;
constexpr int SHADOW_OFFSET = 4;  // channel c (0..2) has its shadow at c + 4

constexpr int SAMPLE_RATE = 22050;
constexpr int BLOCKS_PER_BUFFER = 10;
constexpr int BUFFER_SAMPLES = MIX_BLOCK_SAMPLES * BLOCKS_PER_BUFFER;
// A tone sound's note durations count sixtieths of a second: 367.5 samples,
// kept exact by counting samples x 60.
constexpr int NOTE_STEPS_PER_SECOND = 60;

constexpr int WAVE_LEN = 64;
constexpr int PHASE_BITS = 16;           // phase has 16 fraction bits
constexpr int64_t PHASE_SCALE = int64_t(1) << PHASE_BITS;
// The tone voices play a divisor d at CHIP_CLOCK / 32 / d Hz, the pitch of
// the sound chip the games were written for: a period (10 x d) steps
// through the 64 entries of the wave at phase step = PHASE_RATE / period,
// which is within 0.005 % of that pitch for every divisor.
constexpr int PHASE_RATE = int((int64_t(CHIP_CLOCK) * 10 * WAVE_LEN * PHASE_SCALE / 32 + SAMPLE_RATE / 2) / SAMPLE_RATE);
// Divisors 1..3 would sound above 27 kHz: such a note plays silently.
constexpr int FIRST_AUDIBLE_DIVISOR = 4;
constexpr int ENVELOPE_FULL = 65536;
constexpr int ENV_DECAY_STEP = 1000;
constexpr int ENV_SUSTAIN_SCALE = 100;   // sustain level = volume * 100
constexpr int ENV_RELEASE_STEP = 7500;

// Sound kinds, by the first 16-bit value of the resource.
constexpr int KIND_SAMPLED = 1;
constexpr int KIND_EMPTY = 2;
constexpr int KIND_TONE = 8;

// chan_flags bits
constexpr int CHAN_LOOP = 1;
constexpr int CHAN_ENVELOPE = 2;

// The context's sequencer and synthesis.
sound_engine& synth();

// The fixed tone waveform: a rising ramp 0..255, then one -248..-8.
const std::array<int16_t, WAVE_LEN>& tone_waveform();

// Chooses the synthesis of options.sound_mode: the waveform, the envelopes,
// the sound chip (reset).
void choose_synthesis();
// Advances a playing sampled or empty sound by one tick, before its block;
// sets its flag when it has ended. A tone sound's notes step within
// mix_block.
void sound_tick();
// One step of the playing sound's notes (a sixtieth of a second of a tone
// sound, a tick of another); sets its flag in the step its last voice ends.
void step_sequencer();
// Renders the channels (or the chip) into synth.mix_buffer, stepping a tone
// sound's notes at every sixtieth of a second that falls within the block,
// then steps the envelopes once.
void mix_block();
// The phase step of a wave played at period (PHASE_RATE / period).
int phase_step(int period);
void play_note(int c, int period, int volume);
void release_note(int c);
// Ten sound_tick + mix_block calls, the blocks copied one after the other
// from the mix buffer into out (BUFFER_SAMPLES samples): one driver refill.
void fill_output_buffer(const int16_t* mix, int16_t* out);
// fill_output_buffer, then each sample scaled to the device's level
// (device_level): what a window's audio device plays.
void fill_device_buffer(const int16_t* mix, int16_t* out);
// Scales samples to percent (0..100) of their value, rounding towards zero.
void scale_samples(int16_t* samples, size_t count, int percent);

}  // namespace korvel
