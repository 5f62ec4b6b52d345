// The browser's sound output: Web Audio, fed buffers of BUFFER_SAMPLES
// samples at 22050 Hz, mono, from the same mixer as the desktop's and at
// the device's volume (the settings screen's, the console's mute). A page
// may start sound only after the player's first key or click, so until the
// page has an audio context running the buffers are rendered and dropped
// at the pace they would have played: a sound's end comes when it would
// have, and the game never waits on a sound it cannot hear.
//
// A running audio context costs the browser a steady share of a core even
// when it plays nothing, so after a second of silent buffers the context is
// suspended (resting): the buffers are then rendered at their pace and
// looked at, and the first one that is not silent resumes the context and
// is played.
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
    bool play_silently(bool watch);

    const int16_t* mix = nullptr;
    std::array<int16_t, BUFFER_SAMPLES> buffer{};
    double silent_since = 0;  // ms, when the silent pace began
    uint64_t silent_samples = 0;
    bool audible = false;
    bool resting = false;
    double quiet_ms = 0;  // of silent buffers scheduled one after another
};

}  // namespace korvel
