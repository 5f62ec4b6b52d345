#include "sound/sound.h"

#include <algorithm>

#include "core/bytes.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/options.h"
#include "core/reserved.h"
#include "core/status.h"
#include "resources/resource_loader.h"
#include "sound/synth.h"

namespace korvel {

namespace {

constexpr uint32_t END_OF_VOICE = 0xFFFF;
constexpr size_t NOTE_SIZE = 5;
constexpr int SILENT_ATTENUATION = 15;

// A sampled sound: a 54-byte header with the sample count at offset 8, then
// unsigned 8-bit samples. They play once, at about 8 kHz (the phase step of
// SAMPLE_PERIOD), at a fixed volume, without an envelope.
constexpr size_t SAMPLED_HEADER_SIZE = 54;
constexpr size_t SAMPLE_COUNT_OFFSET = 8;
constexpr int SAMPLE_PERIOD = 8949;
constexpr int SAMPLE_VOLUME = 200;

struct note {
    uint32_t duration = 0;
    int divisor = 0;
    int attenuation = 0;
};

// Sound n's data as loaded, without the loader's padding.
byte_view sound_data(int n) { return resource_data(state.sounds[size_t(n)].data); }

// The note at pos. An end marker may stop short of its five bytes at the
// end of the data, as the games' last voices do (the missing bytes count
// as 0); any other note must lie whole inside the data.
bool read_note(const byte_view& data, size_t pos, note& out) {
    if (!data.has(pos, 2)) return false;
    out.duration = data.le16(pos);
    if (out.duration != END_OF_VOICE && !data.has(pos, NOTE_SIZE)) return false;
    out.divisor = int((data.u8(pos + 2) & 0x3F) * 16 + (data.u8(pos + 3) & 0x0F));
    out.attenuation = int(data.u8(pos + 4) & 0x0F);
    return true;
}

int note_volume(int attenuation) { return attenuation == SILENT_ATTENUATION ? 0 : 255 - 2 * attenuation; }

// The bytes of an end marker were read like a note's: on the chip they
// may have set the voice's registers, so it is silenced again.
void end_voice(int c) {
    if (synth().chip) chip_set_attenuation(c, CHIP_SILENT);
    sound_channel& ch = synth().channels[size_t(c)];
    ch.ended = 1;
    ch.volume = 0;
    ch.envelope = 0;
    if (c >= NOISE_CHANNEL) return;
    sound_channel& shadow = synth().channels[size_t(c + SHADOW_OFFSET)];
    shadow.volume = 0;
    shadow.envelope = 0;
}

// A note read from the data. On the chip it writes the voice's registers;
// in the synthesis it starts a new note, except for a rest (divisor 0).
// The noise voice's bytes hold the noise control, which the synthesis does
// not use: on the chip every noise note plays.
void start_note(int c, const note& n) {
    const int attenuation = get_flag(FLAG_SOUND_ON) ? n.attenuation : SILENT_ATTENUATION;
    if (synth().chip) {
        if (c == NOISE_CHANNEL) chip_set_noise(n.divisor);
        else if (n.divisor != 0) chip_set_tone(c, n.divisor);
        if (c == NOISE_CHANNEL || n.divisor != 0) chip_set_attenuation(c, attenuation);
        return;
    }
    if (n.divisor == 0) return;
    play_note(c, 10 * n.divisor, n.divisor < FIRST_AUDIBLE_DIVISOR ? 0 : note_volume(n.attenuation));
}

// Steps voice c by a sixtieth of a second; whether it still plays. The
// step that reads its end marker is the first it is silent in.
bool step_voice(int c, const byte_view& data) {
    sound_channel& ch = synth().channels[size_t(c)];
    if (--ch.ticks_left > 0) return true;
    release_note(c);
    note next;
    if (!read_note(data, ch.note_ptr, next)) {
        console_print("sound %d: voice %d reaches offset %zu without an end marker (the data ends at %zu); "
                      "the voice ends there\n",
                      synth().playing_sound, c, ch.note_ptr, data.size());
        end_voice(c);
        return false;
    }
    start_note(c, next);
    ch.ticks_left = int(next.duration);
    ch.note_ptr += NOTE_SIZE;
    if (next.duration != END_OF_VOICE) return true;
    end_voice(c);
    return false;
}

// The sound ends with the step its last voice ends in, so its flag comes
// as it falls silent: the sum of its longest voice's durations after it
// started.
void tone_tick() {
    synth().voices_active = false;
    const byte_view data = sound_data(synth().playing_sound);
    for (int c = 0; c < VOICE_COUNT; ++c)
        if (!synth().channels[size_t(c)].ended && step_voice(c, data)) synth().voices_active = true;
}

// A sampled sound lasts as many ticks as the mixer needs blocks for it.
void sampled_tick() {
    sound_channel& ch = synth().channels[0];
    synth().voices_active = ch.ticks_left > 0;
    --ch.ticks_left;
}

int blocks_for_samples(size_t count) {
    const size_t step = size_t(phase_step(SAMPLE_PERIOD));
    const size_t output_samples = (count * size_t(PHASE_SCALE) + step - 1) / step;
    return int((output_samples + MIX_BLOCK_SAMPLES - 1) / MIX_BLOCK_SAMPLES);
}

void set_up_channels(int kind) {
    for (sound_channel& ch : synth().channels) {
        ch = sound_channel{};
        ch.kind = kind;
    }
}

void set_up_tone(int n) {
    set_up_channels(KIND_TONE);
    const byte_view data = sound_data(n);
    const int flags = synth().envelopes_on ? CHAN_LOOP | CHAN_ENVELOPE : CHAN_LOOP;
    for (size_t c = 0; c < synth().channels.size(); ++c) {
        sound_channel& ch = synth().channels[c];
        ch.chan_flags = flags;
        ch.env_state = ENV_ATTACK;
        ch.wave = synth().waveform;
        ch.wave_len = WAVE_LEN;
        if (c < VOICE_COUNT) ch.note_ptr = data.le16(2 * c);
    }
}

void set_up_sampled(int n) {
    set_up_channels(KIND_SAMPLED);
    const std::vector<int16_t>& samples = state.sounds[size_t(n)].samples;
    sound_channel& ch = synth().channels[0];
    ch.wave = samples.data();
    ch.wave_len = int(samples.size());
    ch.ticks_left = blocks_for_samples(samples.size());
    if (!samples.empty()) play_note(0, SAMPLE_PERIOD, SAMPLE_VOLUME);
}

bool kind_played(int kind) { return kind == KIND_SAMPLED || kind == KIND_EMPTY || kind == KIND_TONE; }

}  // namespace

// The samples become signed 16-bit values; a count beyond the data is cut
// at the end of the data.
int prepare_sound(int n) {
    agi_sound& sound = state.sounds[size_t(n & 255)];
    const byte_view data = sound_data(n & 255);
    sound.samples.clear();
    if (data.le16(0) != KIND_SAMPLED) return STATUS_OK;
    const size_t count = data.le16(SAMPLE_COUNT_OFFSET);
    const size_t present = data.size() > SAMPLED_HEADER_SIZE ? data.size() - SAMPLED_HEADER_SIZE : 0;
    if (count > present)
        console_print("sound %d: offset 8 announces %zu samples, but only %zu follow the header at offset 54; "
                      "the sound ends at the end of its data\n",
                      n & 255, count, present);
    sound.samples.resize(std::min(count, present));
    for (size_t i = 0; i < sound.samples.size(); ++i)
        sound.samples[i] = int16_t((int(data.u8(SAMPLED_HEADER_SIZE + i)) - 128) * 16);
    return STATUS_OK;
}

void unload_sound(int n) {
    n &= 255;
    if (n == synth().playing_sound) stop_sound();
    state.sounds[size_t(n)] = agi_sound{};
    state.dir_sound[size_t(n)].entry_flags &= uint8_t(~ENTRY_LOADED);
}

void start_sound(int n, int flag) {
    n &= 255;
    if (n == synth().playing_sound) return;  // its first flag stays in force
    stop_sound();
    agi_sound& sound = state.sounds[size_t(n)];
    if (sound.data.empty()) {
        console_print("sound: sound %d is not loaded; it does not play\n", n);
        return;
    }
    const int kind = int(sound_data(n).le16(0));
    if (!kind_played(kind)) {
        console_print("sound %d: kind %d at offset 0 is not a kind that plays\n", n, kind);
        return;
    }
    // A sound mode chosen on the settings screen takes over here, between sounds.
    if (synth().chip != (options.sound_mode == SOUND_MODE_PCJR)) choose_synthesis();
    sound.sound_flags |= SOUND_PLAYING;
    sound.kind = uint16_t(kind);
    synth().playing_sound = n;
    if (kind == KIND_TONE) set_up_tone(n);
    else if (kind == KIND_SAMPLED) set_up_sampled(n);
    else set_up_channels(KIND_EMPTY);
    synth().mix_buffer.fill(0);
    synth().sixtieths_clock = 0;
    synth().sound_end_flag = flag;
    set_flag(flag, 0);
    // Nothing will ever ask the silent output for samples.
    if (options.no_sound) {
        set_flag(flag, 1);
        stop_sound();
    }
}

void stop_sound() {
    synth().sound_end_flag = -1;
    for (int c = 0; c < CHANNEL_COUNT; ++c) release_note(c);
    // A sampled sound has no envelope to fade it out.
    if (synth().channels[0].kind == KIND_SAMPLED) synth().channels[0].volume = 0;
    if (synth().playing_sound == -1) return;
    state.sounds[size_t(synth().playing_sound)].sound_flags &= uint8_t(~SOUND_PLAYING);
    synth().playing_sound = -1;
}

bool sound_playing() { return synth().playing_sound != -1; }

void sound_tick() {
    if (synth().sound_end_flag == -1 || synth().channels[0].kind == KIND_TONE) return;
    step_sequencer();
}

void step_sequencer() {
    switch (synth().channels[0].kind) {
    case KIND_EMPTY: synth().voices_active = false; break;
    case KIND_TONE: tone_tick(); break;
    case KIND_SAMPLED: sampled_tick(); break;
    }
    if (synth().voices_active) return;
    for (sound_channel& ch : synth().channels) ch.volume = 0;
    set_flag(synth().sound_end_flag, 1);
    state.sounds[size_t(synth().playing_sound)].sound_flags &= uint8_t(~SOUND_PLAYING);
    synth().playing_sound = -1;
    synth().sound_end_flag = -1;
}

}  // namespace korvel
