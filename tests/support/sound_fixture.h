// Sound resources for tests, and reading back what the WAV capture wrote.
//
//   auto bytes = korvel::test::tone_sound({{{3, 100, 0}}});  // voice 0: 3/60 s of divisor 100
//   korvel::test::install_sound(4, bytes);                   // as the loader would
//   korvel::test::wav_file wav = korvel::test::read_wav(path);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvel::test {

struct tone_note {
    uint16_t duration;  // sixtieths of a second
    int divisor;        // 10 bits; 0 is a rest
    int attenuation;    // 0..15, 15 is silent
};
using voice = std::vector<tone_note>;

// A four-voice tone sound: the header's four offsets, then each voice's
// notes followed by a five-byte end marker. Voices not given are only an
// end marker.
std::vector<uint8_t> tone_sound(const std::vector<voice>& voices);

// A sampled sound: the 54-byte header (kind 1, the count at offset 8), then
// the unsigned 8-bit samples as given (count may differ from their number).
std::vector<uint8_t> sampled_sound(uint16_t count, const std::vector<uint8_t>& samples);

// Stores the bytes as sound n's data with the loader's padding, sets its
// loaded bit and prepares it.
void install_sound(int n, std::vector<uint8_t> bytes);

struct wav_file {
    bool valid = false;  // a RIFF/WAVE file with a PCM format and data chunk
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<int16_t> samples;
};

wav_file read_wav(const std::string& path);

// Index of the last sample that is not 0, or -1 when all are 0.
long last_sound(const std::vector<int16_t>& samples);

}  // namespace korvel::test
