#include "platform/web/web_audio.h"

#include <emscripten.h>

#include "core/log.h"
#include "core/status.h"

namespace korvel {

namespace {

constexpr double QUEUED_BUFFERS = 2;

// Seconds of sound scheduled beyond what plays; -1 while the page has no
// running audio context (the player has not pressed a key or clicked yet).
EM_JS(double, page_audio_ahead, (), {
    var audio = Module.korvelAudio;
    if (!audio || audio.state !== 'running') return -1;
    return Math.max(0, (Module.korvelAudioAt || 0) - audio.currentTime);
});

// Schedules samples right after those scheduled before (or a moment from
// now, after a gap).
EM_JS(void, page_audio_play, (const int16_t* samples, int count, int rate), {
    var audio = Module.korvelAudio;
    var sound = audio.createBuffer(1, count, rate);
    var channel = sound.getChannelData(0);
    var first = samples >> 1;
    for (var i = 0; i < count; i++) channel[i] = HEAP16[first + i] / 32768;
    var source = audio.createBufferSource();
    source.buffer = sound;
    source.connect(audio.destination);
    var at = Math.max(Module.korvelAudioAt || 0, audio.currentTime + 0.02);
    source.start(at);
    Module.korvelAudioAt = at + count / rate;
});

}  // namespace

int web_audio_driver::open(const int16_t* mix_buffer) {
    console_print("sound_web: Web Audio, once the player has pressed a key or clicked.\n");
    mix = mix_buffer;
    audible = false;
    silent_since = emscripten_get_now();
    silent_samples = 0;
    return STATUS_OK;
}

int web_audio_driver::close() {
    mix = nullptr;
    return STATUS_OK;
}

void web_audio_driver::play_silently() {
    const auto due = uint64_t((emscripten_get_now() - silent_since) * SAMPLE_RATE / 1000);
    while (silent_samples + BUFFER_SAMPLES <= due) {
        fill_output_buffer(mix, buffer.data());
        silent_samples += BUFFER_SAMPLES;
    }
}

void web_audio_driver::service(int) {
    if (!mix) return;
    double ahead = page_audio_ahead();
    if (ahead < 0) {
        // The context stopped (a hidden tab): the silent pace starts now.
        if (audible) {
            audible = false;
            silent_since = emscripten_get_now();
            silent_samples = 0;
        }
        play_silently();
        return;
    }
    if (!audible) console_print("sound_web: the page's audio has started.\n");
    audible = true;
    while (ahead < QUEUED_BUFFERS * BUFFER_SAMPLES / SAMPLE_RATE) {
        fill_output_buffer(mix, buffer.data());
        page_audio_play(buffer.data(), BUFFER_SAMPLES, SAMPLE_RATE);
        ahead += double(BUFFER_SAMPLES) / SAMPLE_RATE;
    }
}

}  // namespace korvel
