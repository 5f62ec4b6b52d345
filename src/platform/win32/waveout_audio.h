// The Windows sound output: the wave-out device at 22050 Hz, mono, 16-bit,
// fed three buffers of 4100 samples. The device reports each finished
// buffer to the window as a message; the window hands it back here, on the
// interpreter's thread, to be refilled and queued again, so the sequencer
// advances only as the device plays.
#pragma once

#include <array>
#include <cstdint>

#include "platform/win32/windows_api.h"
#include "sound/sound_driver.h"
#include "sound/synth.h"

namespace korvel {

class waveout_audio_driver final : public sound_driver {
public:
    waveout_audio_driver() = default;
    ~waveout_audio_driver() override;
    waveout_audio_driver(const waveout_audio_driver&) = delete;
    waveout_audio_driver& operator=(const waveout_audio_driver&) = delete;

    const char* description() const override { return "Win32 native sound output"; }
    // -1 with a console line when there is no window or no device to open.
    int open(const int16_t* mix_buffer) override;
    int close() override;
    // Nothing: the buffers are refilled as the device's messages arrive.
    void service(int virtual_ms) override;

private:
    static constexpr int BUFFERS = 3;
    static void buffer_done(void* context, WAVEHDR* header);
    void refill(WAVEHDR* header);

    const int16_t* mix = nullptr;
    HWAVEOUT device = nullptr;
    std::array<std::array<int16_t, BUFFER_SAMPLES>, BUFFERS> buffers = {};
    std::array<WAVEHDR, BUFFERS> headers = {};
    std::array<bool, BUFFERS> prepared = {};
};

}  // namespace korvel
