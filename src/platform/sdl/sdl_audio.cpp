#include "platform/sdl/sdl_audio.h"

#include "console/console.h"
#include "core/status.h"

namespace korvel {

namespace {

constexpr uint32_t BUFFER_BYTES = BUFFER_SAMPLES * sizeof(int16_t);
constexpr uint32_t QUEUED_BUFFERS = 3;

}  // namespace

sdl_audio_driver::~sdl_audio_driver() { close(); }

int sdl_audio_driver::open(const int16_t* mix_buffer) {
    console_print("sound_sdl: searching for a capable sound device.\n");
    mix = mix_buffer;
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

int sdl_audio_driver::close() {
    if (device != 0) SDL_CloseAudioDevice(device);
    device = 0;
    if (audio_started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio_started = false;
    return STATUS_OK;
}

void sdl_audio_driver::service(int) {
    if (device == 0) return;
    while (SDL_GetQueuedAudioSize(device) <= (QUEUED_BUFFERS - 1) * BUFFER_BYTES) {
        fill_output_buffer(mix, buffer.data());
        if (SDL_QueueAudio(device, buffer.data(), BUFFER_BYTES) != 0) {
            console_print("sound_sdl: SDL_QueueAudio() error: %s\n", SDL_GetError());
            return;
        }
    }
}

}  // namespace korvel
