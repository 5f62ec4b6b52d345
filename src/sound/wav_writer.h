// Writes 16-bit mono PCM WAV files as the samples come: the header is
// written first and its sizes are filled in when the file is finished.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

namespace korvel {

class wav_writer {
public:
    // False when the file cannot be created.
    bool open(const std::string& path, int sample_rate);
    void append(const int16_t* samples, size_t count);
    // Fills in the sizes and closes the file; false when a write failed.
    bool finish();
    uint64_t samples_written() const { return written; }

private:
    std::ofstream file;
    int rate = 0;
    uint64_t written = 0;
};

}  // namespace korvel
