// The desktop sound output: an SDL audio device at 22050 Hz, mono, signed
// 16-bit, fed without a callback. service keeps up to three buffers of
// 4100 samples queued, so the sequencer advances only as the device plays.
// While fast-forward is held it plays nothing and renders at the ticks'
// pace instead (see hurry).
// Beside an open window the device is opened two ticks later than open is
// called, so the first frame does not wait for the audio system.
#pragma once

#include "platform/sdl/sdl_library.h"

#include <array>
#include <cstdint>

#include "sound/sound_driver.h"
#include "sound/synth.h"

namespace korvel {

class sdl_audio_driver final : public sound_driver {
public:
    ~sdl_audio_driver() override;

    const char* description() const override { return "SDL audio output"; }
    // -1 with a console line when SDL has no audio device to open; with a
    // window open, 0 and the device is opened later (see open_device).
    int open(const int16_t* mix_buffer) override;
    int close() override;
    void service(int virtual_ms) override;

private:
    int open_device();
    void play_without_device();
    void hurry(int virtual_ms);

    const int16_t* mix = nullptr;
    bool waiting = false;         // the device is still to be opened
    uint64_t open_at_tick = 0;
    bool without_device = false;  // opening failed after the game began
    uint32_t without_device_since = 0;  // SDL_GetTicks()
    uint64_t samples_played = 0;  // since then
    bool hurrying = false;        // fast-forward: rendering at the ticks' pace
    uint64_t hurried_ms = 0;      // game time since it began
    uint64_t hurried_samples = 0;
    bool audio_started = false;
    SDL_AudioDeviceID device = 0;
    std::array<int16_t, BUFFER_SAMPLES> buffer = {};
};

}  // namespace korvel
