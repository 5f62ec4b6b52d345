// The sequencer and the software synthesis: seven channels (tone voices
// 0..2, the noise voice 3, and 4..6, the detuned shadows of 0..2), stepped
// one tick at a time and rendered into blocks of 410 samples.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace korvel {

constexpr int CHANNEL_COUNT = 7;
constexpr int VOICE_COUNT = 4;
constexpr int NOISE_CHANNEL = 3;
constexpr int SHADOW_OFFSET = 4;  // channel c (0..2) has its shadow at c + 4

constexpr int SAMPLE_RATE = 22050;
constexpr int MIX_BLOCK_SAMPLES = 410;  // one sequencer tick each
constexpr int BLOCKS_PER_BUFFER = 10;
constexpr int BUFFER_SAMPLES = MIX_BLOCK_SAMPLES * BLOCKS_PER_BUFFER;

constexpr int WAVE_LEN = 64;
constexpr int PHASE_SCALE = 256;         // phase has 8 fraction bits
constexpr int PHASE_RATE = 474400;       // phase step = PHASE_RATE / period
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

enum envelope_state : int {
    ENV_RELEASE = 0,
    ENV_SUSTAIN = 1,
    ENV_DECAY = 2,
    ENV_ATTACK = 3,
};

struct sound_channel {
    int kind = 0;
    size_t note_ptr = 0;            // offset of the next note in the sound's data
    const int16_t* wave = nullptr;  // wave_len entries
    int wave_len = 0;
    int phase = 0;                  // position in wave, 8 fraction bits
    int chan_flags = 0;
    int env_state = ENV_RELEASE;
    int ticks_left = 0;             // sampled sounds: blocks left to play
    int ended = 0;
    int period = 0;                 // 10 x the divisor; larger is lower
    int volume = 0;                 // 0..255; 0 mutes the channel
    int envelope = 0;               // 0..ENVELOPE_FULL
};

struct sound_engine {
    std::array<sound_channel, CHANNEL_COUNT> channels = {};
    int sound_end_flag = -1;  // -1: no sound plays
    int playing_sound = -1;
    bool voices_active = false;
    std::array<int16_t, MIX_BLOCK_SAMPLES> mix_buffer = {};
    const int16_t* waveform = nullptr;
    bool envelopes_on = false;
};

extern sound_engine synth;

// The fixed tone waveform: a rising ramp 0..255, then one -248..-8.
const std::array<int16_t, WAVE_LEN>& tone_waveform();

// Advances the playing sound by one tick; sets its flag when it has ended.
void sound_tick();
// Renders the channels into synth.mix_buffer, then steps the envelopes.
void mix_block();
void play_note(int c, int period, int volume);
void release_note(int c);
// Ten sound_tick + mix_block calls, the blocks copied one after the other
// from the mix buffer into out (BUFFER_SAMPLES samples): one driver refill.
void fill_output_buffer(const int16_t* mix, int16_t* out);

}  // namespace korvel
