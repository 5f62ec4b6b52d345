#include "platform/web/web_audio.h"

#include <emscripten.h>

#include <algorithm>

#include "core/log.h"
#include "core/status.h"

namespace korvel {

namespace {

constexpr double QUEUED_BUFFERS = 2;
constexpr double BUFFER_MS = 1000.0 * BUFFER_SAMPLES / SAMPLE_RATE;
constexpr double REST_AFTER_MS = 1000;

// Seconds of sound scheduled beyond what plays; -1 while the page has no
// running audio context (the player has not pressed a key or clicked yet,
// or the browser stopped it). A context being woken counts as running.
EM_JS(double, page_audio_ahead, (), {
    var audio = Module.korvelAudio;
    if (!audio || (audio.state !== 'running' && !Module.korvelAudioWaking)) return -1;
    return Math.max(0, (Module.korvelAudioAt || 0) - audio.currentTime);
});

// What is scheduled is silence: it need not play.
EM_JS(void, page_audio_rest, (), {
    Module.korvelAudio.suspend();
    Module.korvelAudioAt = 0;
});

// The page has had its gesture, so the context may be resumed from here.
EM_JS(void, page_audio_wake, (), {
    Module.korvelAudioWaking = true;
    var woken = function () { Module.korvelAudioWaking = false; };
    Module.korvelAudio.resume().then(woken, woken);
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

bool silent(const std::array<int16_t, BUFFER_SAMPLES>& samples) {
    return std::all_of(samples.begin(), samples.end(), [](int16_t s) { return s == 0; });
}

}  // namespace

int web_audio_driver::open(const int16_t* mix_buffer) {
    console_print("sound_web: Web Audio, once the player has pressed a key or clicked.\n");
    mix = mix_buffer;
    audible = false;
    silent_since = emscripten_get_now();
    silent_samples = 0;
    resting = false;
    quiet_ms = 0;
    return STATUS_OK;
}

int web_audio_driver::close() {
    mix = nullptr;
    return STATUS_OK;
}

// Renders the buffers due since silent_since and drops them; watching, it
// stops at the first that is not silent (left in buffer) and says so.
bool web_audio_driver::play_silently(bool watch) {
    const double since = emscripten_get_now() - silent_since;
    const auto due = since > 0 ? uint64_t(since * SAMPLE_RATE / 1000) : 0;
    while (silent_samples + BUFFER_SAMPLES <= due) {
        // Watched, a buffer is as the page would play it, at the volume set.
        (watch ? fill_device_buffer : fill_output_buffer)(mix, buffer.data());
        silent_samples += BUFFER_SAMPLES;
        if (watch && !silent(buffer)) return true;
    }
    return false;
}

void web_audio_driver::service(int) {
    if (!mix) return;
    if (resting) {
        if (!play_silently(true)) return;
        resting = false;
        quiet_ms = 0;
        page_audio_wake();
        page_audio_play(buffer.data(), BUFFER_SAMPLES, SAMPLE_RATE);
    }
    double ahead = page_audio_ahead();
    if (ahead < 0) {
        // The context stopped (a hidden tab): the silent pace starts now.
        if (audible) {
            audible = false;
            silent_since = emscripten_get_now();
            silent_samples = 0;
        }
        play_silently(false);
        return;
    }
    if (!audible) console_print("sound_web: the page's audio has started.\n");
    audible = true;
    while (ahead < QUEUED_BUFFERS * BUFFER_SAMPLES / SAMPLE_RATE) {
        fill_device_buffer(mix, buffer.data());
        quiet_ms = silent(buffer) ? quiet_ms + BUFFER_MS : 0;
        if (quiet_ms >= REST_AFTER_MS) {
            // The silent pace goes on from the end of what is scheduled.
            page_audio_rest();
            resting = true;
            silent_since = emscripten_get_now() + ahead * 1000;
            silent_samples = 0;
            return;
        }
        page_audio_play(buffer.data(), BUFFER_SAMPLES, SAMPLE_RATE);
        ahead += double(BUFFER_SAMPLES) / SAMPLE_RATE;
    }
}

}  // namespace korvel
