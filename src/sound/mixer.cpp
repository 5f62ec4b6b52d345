#include <algorithm>

#include "core/context.h"
#include "core/game_state.h"
#include "core/reserved.h"
#include "sound/sound.h"
#include "sound/synth.h"

namespace korvel {

sound_engine& synth() { return ctx().sound.synth; }

namespace {

// Entries 0..31 rise from 0 to 255, entries 32..63 from 0 over -248 to -8.
constexpr std::array<int16_t, WAVE_LEN> TONE_WAVEFORM = {{
    0, 8, 16, 24, 32, 40, 48, 56,                     // 0..7
    64, 72, 80, 88, 96, 104, 112, 120,                // 8..15
    128, 136, 144, 152, 160, 168, 176, 184,           // 16..23
    192, 200, 208, 216, 224, 232, 240, 255,           // 24..31
    0, -248, -240, -232, -224, -216, -208, -200,      // 32..39
    -192, -184, -176, -168, -160, -152, -144, -136,   // 40..47
    -128, -120, -112, -104, -96, -88, -80, -72,       // 48..55
    -64, -56, -48, -40, -32, -24, -16, -8,            // 56..63
}};

// The three tone voices of a tone sound play a detuned, quieter copy of
// every note on their shadow channel when envelopes are on.
bool has_shadow(int c) {
    return c < NOISE_CHANNEL && synth().channels[size_t(c)].kind == KIND_TONE && synth().envelopes_on;
}

// Samples are summed in 16 bits and wrap, as the output has no headroom.
void add_sample(int16_t& sample, int value) { sample = int16_t(sample + value); }

void mix_noise(int v, int16_t* out, int count) {
    for (int16_t* sample = out; sample != out + count; ++sample)
        add_sample(*sample, (int(random_below(256)) - 128) * v >> 4);
}

// Steps through the wave with linear interpolation between entries. A wave
// that does not loop (a sampled sound) ends the channel when it runs out.
void mix_wave(sound_channel& ch, int v, int16_t* out, int count) {
    if (ch.wave_len <= 0 || ch.period <= 0) {
        ch.volume = 0;
        return;
    }
    const int step = phase_step(ch.period);
    const int64_t limit = ch.wave_len * PHASE_SCALE;
    const bool loop = (ch.chan_flags & CHAN_LOOP) != 0;
    for (int16_t* sample = out; sample != out + count; ++sample) {
        const int64_t at = ch.phase >> PHASE_BITS;  // the phase is never negative
        const int fraction = int(ch.phase >> (PHASE_BITS - 8)) & 255;  // interpolated in 256ths
        const int here = ch.wave[at];
        const int next = ch.wave[at + 1 == ch.wave_len ? 0 : at + 1];
        add_sample(*sample, (here + ((next - here) * fraction >> 8)) * v >> 4);
        ch.phase += step;
        if (ch.phase < limit) continue;
        if (!loop) {
            ch.volume = 0;
            ch.phase = 0;
            ch.ended = 1;
            return;
        }
        ch.phase %= limit;
    }
}

void step_envelope(sound_channel& ch) {
    switch (ch.env_state) {
    case ENV_ATTACK: ch.env_state = ENV_DECAY; break;  // a note's first block plays at full level
    case ENV_DECAY:
        if (ch.envelope > ch.volume * ENV_SUSTAIN_SCALE + ENV_DECAY_STEP) {
            ch.envelope -= ENV_DECAY_STEP;
        } else {
            ch.envelope = ch.volume * ENV_SUSTAIN_SCALE;
            ch.env_state = ENV_SUSTAIN;
        }
        break;
    case ENV_RELEASE: ch.envelope = ch.envelope >= ENV_RELEASE_STEP ? ch.envelope - ENV_RELEASE_STEP : 0; break;
    default: break;  // ENV_SUSTAIN holds its level
    }
}

// The channels' samples added into out, each at its level.
void render_channels(int16_t* out, int count) {
    for (int c = 0; c < CHANNEL_COUNT; ++c) {
        sound_channel& ch = synth().channels[size_t(c)];
        if (ch.volume == 0) continue;
        const int v = (ch.chan_flags & CHAN_ENVELOPE) ? ch.volume * ch.envelope / ENVELOPE_FULL : ch.volume;
        if (c == NOISE_CHANNEL && ch.kind == KIND_TONE) mix_noise(v, out, count);
        else mix_wave(ch, v, out, count);
    }
}

// The block rendered by render in runs, with a step of a tone sound's notes
// at every sixtieth of a second that falls within it (counted in samples x
// 60, so no fraction of a sample is lost): step k of a sound comes at sample
// 367.5 x k after its start, rounded up, whatever the blocks.
void mix_in_sixtieths(void (*render)(int16_t* out, int count)) {
    int16_t* out = synth().mix_buffer.data();
    for (int done = 0; done < MIX_BLOCK_SAMPLES;) {
        int run = MIX_BLOCK_SAMPLES - done;
        if (synth().sound_end_flag != -1 && synth().channels[0].kind == KIND_TONE) {
            if (synth().sixtieths_clock <= 0) {
                step_sequencer();
                synth().sixtieths_clock += SAMPLE_RATE;
            }
            run = std::min(run, (synth().sixtieths_clock + NOTE_STEPS_PER_SECOND - 1) / NOTE_STEPS_PER_SECOND);
            synth().sixtieths_clock -= run * NOTE_STEPS_PER_SECOND;
        }
        render(out + done, run);
        done += run;
    }
}

}  // namespace

const std::array<int16_t, WAVE_LEN>& tone_waveform() { return TONE_WAVEFORM; }

// Flag 9 clear is the game's "sound off": notes still run, silently.
void play_note(int c, int period, int volume) {
    if (!get_flag(FLAG_SOUND_ON)) volume = 0;
    sound_channel& ch = synth().channels[size_t(c)];
    ch.phase = 0;
    ch.period = period;
    ch.volume = volume;
    ch.envelope = ENVELOPE_FULL;
    ch.env_state = ENV_ATTACK;
    if (!has_shadow(c)) return;
    int shadow_period = period * 1007 / 1000;
    if (shadow_period == period) ++shadow_period;  // short periods would not detune at all
    play_note(c + SHADOW_OFFSET, shadow_period, volume * 2 / 3);
}

// On the chip a released note falls silent at once.
void release_note(int c) {
    if (synth().chip && c < VOICE_COUNT) chip_set_attenuation(c, CHIP_SILENT);
    synth().channels[size_t(c)].env_state = ENV_RELEASE;
    if (has_shadow(c)) synth().channels[size_t(c + SHADOW_OFFSET)].env_state = ENV_RELEASE;
}

int phase_step(int period) { return PHASE_RATE / period; }

void mix_block() {
    // A sampled sound plays through the channels in either mode.
    if (synth().chip && synth().channels[0].kind != KIND_SAMPLED) {
        mix_in_sixtieths(chip_render);
        return;
    }
    synth().mix_buffer.fill(0);
    std::array<bool, CHANNEL_COUNT> heard = {};
    for (int c = 0; c < CHANNEL_COUNT; ++c) heard[size_t(c)] = synth().channels[size_t(c)].volume != 0;
    mix_in_sixtieths(render_channels);
    // The envelopes keep their pace of one step a block, for every channel
    // heard in it: a note that ended within the block or began in it too.
    for (int c = 0; c < CHANNEL_COUNT; ++c) {
        sound_channel& ch = synth().channels[size_t(c)];
        if (heard[size_t(c)] || ch.volume != 0) step_envelope(ch);
    }
}

void fill_output_buffer(const int16_t* mix, int16_t* out) {
    for (int block = 0; block < BLOCKS_PER_BUFFER; ++block) {
        sound_tick();
        mix_block();
        std::copy_n(mix, MIX_BLOCK_SAMPLES, out + block * MIX_BLOCK_SAMPLES);
    }
}

void scale_samples(int16_t* samples, size_t count, int percent) {
    percent = std::clamp(percent, 0, FULL_VOLUME);
    if (percent == FULL_VOLUME) return;
    for (size_t i = 0; i < count; ++i) samples[i] = int16_t(samples[i] * percent / FULL_VOLUME);
}

void fill_device_buffer(const int16_t* mix, int16_t* out) {
    fill_output_buffer(mix, out);
    scale_samples(out, BUFFER_SAMPLES, device_level());
}

}  // namespace korvel
