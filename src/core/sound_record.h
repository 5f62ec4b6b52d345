// The sound's record: the sequencer's channels and mix buffer, and the
// state of the emulated PCjr sound chip.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace korvel {

constexpr int CHANNEL_COUNT = 7;
constexpr int MIX_BLOCK_SAMPLES = 410;  // one tick of a sampled sound each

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
    int64_t phase = 0;              // position in wave, PHASE_BITS fraction bits
    int chan_flags = 0;
    int env_state = ENV_RELEASE;
    int ticks_left = 0;             // steps until the next note; sampled sounds: blocks left to play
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
    bool chip = false;         // the PCjr mode: the sound chip plays the tone sounds
    int sixtieths_clock = 0;   // samples x 60 until the notes' next step, due at 0 or less
};

constexpr int CHIP_SILENT = 15;          // attenuation
constexpr uint16_t NOISE_SEED = 0x4000;  // the noise register's start: its top bit alone
// The chip samples the low-pass filter keeps from one output sample to the
// next: its taps less the four chip samples of one output sample.
constexpr int CHIP_FILTER_HISTORY = 92;

struct chip_voice {
    int divisor = 0;       // tone voices: the counter's 10-bit reload value
    int attenuation = CHIP_SILENT;
    int high = 0;          // the output bit
    bool running = false;  // the counter counts
    int64_t left = 0;      // units until the counter next runs out
    int written = 0;       // the level this voice has put into the output so far
};

struct chip_state {
    std::array<chip_voice, 4> voices = {};
    int noise_control = 0;
    uint16_t noise_register = NOISE_SEED;
    int noise_phase = 0;  // the noise counter's output: the register shifts as it rises
    int level_sum = 0;    // the voices' sum at the last chip sample
    int carry = 0;        // the part of the last change that falls into the next chip sample
    std::array<int16_t, CHIP_FILTER_HISTORY> history = {};
    float dc_in = 0, dc_out = 0;
};

constexpr int FULL_VOLUME = 100;  // the device's volume, in percent

// What the window's sound device gets of the mix, set by the player and
// never seen by the game: a volume in percent, the mute key, and
// fast-forward, which silences the device while it is held.
struct device_output {
    int volume = FULL_VOLUME;
    bool muted = false;
    bool hurried = false;
};

struct sound_record {
    sound_engine synth;
    chip_state chip;
    device_output device;
};

}  // namespace korvel
