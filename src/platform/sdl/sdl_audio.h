// The desktop sound output: an SDL audio device at 22050 Hz, mono, signed
// 16-bit, fed without a callback. service keeps up to three buffers of
// 4100 samples queued, so the sequencer advances only as the device plays.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

#include "sound/sound_driver.h"
#include "sound/synth.h"

namespace korvel {

class sdl_audio_driver final : public sound_driver {
public:
    ~sdl_audio_driver() override;

    const char* description() const override { return "SDL audio output"; }
    // -1 with a console line when SDL has no audio device to open.
    int open(const int16_t* mix_buffer) override;
    int close() override;
    void service(int virtual_ms) override;

private:
    const int16_t* mix = nullptr;
    bool audio_started = false;
    SDL_AudioDeviceID device = 0;
    std::array<int16_t, BUFFER_SAMPLES> buffer = {};
};

}  // namespace korvel
