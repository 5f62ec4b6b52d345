// The headless sound output: renders what an audio device would have
// played, at the pace of the virtual clock, into a 22050 Hz mono 16-bit
// WAV file. Every 4100 samples of virtual time (one 55 ms tick is 1212.75
// samples) it renders one buffer of ten ticks and blocks, as a device that
// had used up a buffer would ask for.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "sound/sound_driver.h"
#include "sound/synth.h"
#include "sound/wav_writer.h"

namespace korvel {

class wav_capture_driver final : public sound_driver {
public:
    // The file gets the mix at volume percent of its scale: the full
    // scale unless --wav-volume asks otherwise, whatever the device's
    // volume or mute say.
    explicit wav_capture_driver(std::string path, int volume = FULL_VOLUME);
    ~wav_capture_driver() override;

    const char* description() const override { return "WAV file capture"; }
    // Starts the file; STATUS_FILE, with a console line and the cause
    // noted, when it cannot.
    int open(const int16_t* mix_buffer) override;
    // Completes the file; STATUS_FILE, with the cause noted, when a write
    // failed, and then no file is left.
    int close() override;
    // Renders the buffers the virtual clock has reached.
    void service(int virtual_ms) override;

private:
    std::string path;
    int volume;
    const int16_t* mix = nullptr;
    wav_writer writer;
    bool writing = false;
    uint64_t virtual_ms_passed = 0;
    uint64_t samples_rendered = 0;
    std::array<int16_t, BUFFER_SAMPLES> buffer = {};
};

}  // namespace korvel
