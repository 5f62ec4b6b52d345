/*
 * Open starts the file and zeroes the counters, service turns virtual time into whole buffers of
 * mixed sound, and close completes the file. The writing flag ties them together: service and
 * close do nothing unless an open has succeeded.
 */
#include "platform/headless/wav_capture.h"

#include <utility>

#include "core/failure.h"
#include "core/log.h"
#include "core/status.h"

namespace korvel {

wav_capture_driver::wav_capture_driver(std::string path, int volume) : path(std::move(path)), volume(volume) {}

wav_capture_driver::~wav_capture_driver() { close(); }

int wav_capture_driver::open(const int16_t* mix_buffer) {
    if (!writer.open(path, SAMPLE_RATE)) {
        console_print("sound_wav: %s\n", writer.error().c_str());
        note_failure(writer.error());
        return STATUS_FILE;
    }
    console_print("sound_wav: writing the sound output to %s\n", path.c_str());
    mix = mix_buffer;
    writing = true;
    virtual_ms_passed = 0;
    samples_rendered = 0;
    return STATUS_OK;
}

int wav_capture_driver::close() {
    if (!writing) return STATUS_OK;
    // Cleared before finish, so the destructor's close cannot finish the file a second time, even
    // after a failure.
    writing = false;
    if (!writer.finish()) {
        console_print("sound_wav: %s\n", writer.error().c_str());
        note_failure(writer.error());
        return STATUS_FILE;
    }
    return STATUS_OK;
}

// The samples due are counted from the whole virtual time, so the quarter
// sample of every tick is kept.
void wav_capture_driver::service(int virtual_ms) {
    if (!writing) return;
    virtual_ms_passed += uint64_t(virtual_ms);
    const uint64_t samples_due = virtual_ms_passed * SAMPLE_RATE / 1000;
    // Only full buffers are rendered: after four ticks 4851 samples are due, so 4100 are written
    // and 751 wait.
    while (samples_rendered + BUFFER_SAMPLES <= samples_due) {
        fill_output_buffer(mix, buffer.data());
        scale_samples(buffer.data(), buffer.size(), volume);
        writer.append(buffer.data(), buffer.size());
        samples_rendered += BUFFER_SAMPLES;
    }
}

}  // namespace korvel
