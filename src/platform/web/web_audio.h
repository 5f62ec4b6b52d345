// The browser's sound output: Web Audio, fed buffers of BUFFER_SAMPLES
// samples at 22050 Hz, mono, from the same mixer as the desktop's. A page
// may start sound only after the player's first key or click, so until the
// page has an audio context running the buffers are rendered and dropped
// at the pace they would have played: a sound's end comes when it would
// have, and the game never waits on a sound it cannot hear.
#pragma once

#include <array>
#include <cstdint>

#include "sound/sound_driver.h"
#include "sound/synth.h"

namespace korvel {

class web_audio_driver final : public sound_driver {
public:
    const char* description() const override { return "Web Audio sound output"; }
    int open(const int16_t* mix_buffer) override;
    int close() override;
    // Keeps about QUEUED_BUFFERS buffers scheduled ahead of what plays.
    void service(int virtual_ms) override;

private:
    void play_silently();

    const int16_t* mix = nullptr;
    std::array<int16_t, BUFFER_SAMPLES> buffer{};
    double silent_since = 0;  // ms, when the silent pace began
    uint64_t silent_samples = 0;
    bool audible = false;
};

}  // namespace korvel
