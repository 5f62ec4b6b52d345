// Writes 16-bit mono PCM WAV files as the samples come: the header is
// written first and its sizes are filled in when the file is finished. The
// file only appears, under its name, once it is complete and its header
// matches its data; a failed write leaves nothing behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/atomic_file.h"

namespace korvel {

class wav_writer {
public:
    // False when the file cannot be created (error() says why).
    bool open(const std::string& path, int sample_rate);
    // After a failed write the samples are dropped and finish() fails.
    void append(const int16_t* samples, size_t count);
    // Fills in the sizes and puts the file in place; false when any write failed.
    bool finish();
    const std::string& error() const { return file.error(); }

private:
    atomic_file file;
    int rate = 0;
    uint64_t written = 0;
};

}  // namespace korvel
