// The sound output driver contract. A driver takes the mix buffer when it
// opens, and whenever its output needs more it renders one buffer of
// BUFFER_SAMPLES samples with fill_output_buffer (synth.h); that happens
// only inside service, which the platform drivers call on the interpreter's
// thread, so the sound state needs no lock.
#pragma once

#include <cstdint>
#include <memory>

namespace korvel {

struct sound_driver {
    virtual ~sound_driver() = default;
    // Shown in the log line "sound: %s configured".
    virtual const char* description() const = 0;
    // STATUS_OK, or why the output cannot be used: STATUS_NO_SOUND_DEVICE
    // for a device, STATUS_FILE for a file.
    virtual int open(const int16_t* mix_buffer) = 0;
    // STATUS_OK, or STATUS_FILE when what was played cannot be kept.
    virtual int close() = 0;
    // Refills the output as far as it has been used up (see service_sound).
    virtual void service(int virtual_ms) = 0;
};

// The driver used when sound is off or no output can be opened.
std::unique_ptr<sound_driver> make_silent_driver();

// Opens the output with the driver chosen for the run (null: no output is
// wanted, the silent driver plays) and logs which. Returns the driver's
// open status (STATUS_FILE when the WAV capture cannot create its file);
// on failure the silent driver takes over and no_sound is set.
int init_sound_with(std::unique_ptr<sound_driver> chosen);

}  // namespace korvel
