#include "platform/sdl/sdl_audio.h"

#include "core/log.h"
#include "core/options.h"
#include "core/status.h"
#include "core/ticks.h"
#include "sound/sound.h"

namespace korvel {

namespace {

constexpr uint32_t BUFFER_BYTES = BUFFER_SAMPLES * sizeof(int16_t);
constexpr uint32_t QUEUED_BUFFERS = 3;

}  // namespace

sdl_audio_driver::~sdl_audio_driver() { close(); }

int sdl_audio_driver::open(const int16_t* mix_buffer) {
    console_print("sound_sdl: searching for a capable sound device.\n");
    mix = mix_buffer;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        waiting = true;
        open_at_tick = ticks_counted();
        return STATUS_OK;
    }
    return open_device();
}

int sdl_audio_driver::open_device() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        console_print("sound_sdl: SDL_InitSubSystem() error: %s\n", SDL_GetError());
        return STATUS_NO_SOUND_DEVICE;
    }
    audio_started = true;
    SDL_AudioSpec wanted{};
    wanted.freq = SAMPLE_RATE;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    wanted.callback = nullptr;  // the interpreter's thread queues the samples
    // SDL converts to whatever the device plays.
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        console_print("sound_sdl: SDL_OpenAudioDevice() error: %s\n", SDL_GetError());
        close();
        return STATUS_NO_SOUND_DEVICE;
    }
    console_print("sound_sdl: Audio device of the %s driver\n", SDL_GetCurrentAudioDriver());
    SDL_PauseAudioDevice(device, 0);
    return STATUS_OK;
}

// A device that failed once the game was running: the sound that plays
// goes on silently at the device's pace, so its end flag comes when it
// would have, and later sounds end at once as on a machine without sound.
void sdl_audio_driver::play_without_device() {
    const uint64_t due = uint64_t(SDL_GetTicks() - without_device_since) * SAMPLE_RATE / 1000;
    while (samples_played + BUFFER_SAMPLES <= due) {
        fill_output_buffer(mix, buffer.data());
        samples_played += BUFFER_SAMPLES;
    }
}

int sdl_audio_driver::close() {
    waiting = false;
    without_device = false;
    if (device != 0) SDL_CloseAudioDevice(device);
    device = 0;
    if (audio_started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio_started = false;
    return STATUS_OK;
}

// While fast-forward is held the device plays nothing: what it had queued
// is dropped, and the sound renders at the pace of the game's ticks, so a
// sound still ends at the tick it would have ended at, had each tick
// taken its 55 ms.
void sdl_audio_driver::hurry(int virtual_ms) {
    if (!hurrying) {
        hurrying = true;
        hurried_ms = 0;
        hurried_samples = 0;
        SDL_ClearQueuedAudio(device);
    }
    hurried_ms += uint64_t(virtual_ms);
    while (hurried_samples + BUFFER_SAMPLES <= hurried_ms * SAMPLE_RATE / 1000) {
        fill_output_buffer(mix, buffer.data());
        hurried_samples += BUFFER_SAMPLES;
    }
}

void sdl_audio_driver::service(int virtual_ms) {
    // The first tick passes without a wait and its cycle shows the first
    // frame; the device opens at the next.
    if (waiting && ticks_counted() - open_at_tick >= 2) {
        waiting = false;
        if (open_device() != STATUS_OK) {
            options.no_sound = 1;
            without_device = true;
            without_device_since = SDL_GetTicks();
            samples_played = 0;
        }
    }
    if (without_device) play_without_device();
    if (device == 0) return;
    if (device_hurried()) {
        hurry(virtual_ms);
        return;
    }
    hurrying = false;
    while (SDL_GetQueuedAudioSize(device) <= (QUEUED_BUFFERS - 1) * BUFFER_BYTES) {
        fill_device_buffer(mix, buffer.data());
        if (SDL_QueueAudio(device, buffer.data(), BUFFER_BYTES) != 0) {
            console_print("sound_sdl: SDL_QueueAudio() error: %s\n", SDL_GetError());
            return;
        }
    }
}

}  // namespace korvel
