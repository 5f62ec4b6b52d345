#include "sound/wav_writer.h"

#include <vector>

namespace korvel {

namespace {

constexpr uint32_t HEADER_SIZE = 44;
constexpr uint16_t BYTES_PER_SAMPLE = 2;

void put_le16(std::vector<char>& out, uint32_t value) {
    out.push_back(char(value & 0xFF));
    out.push_back(char((value >> 8) & 0xFF));
}

void put_le32(std::vector<char>& out, uint32_t value) {
    put_le16(out, value & 0xFFFF);
    put_le16(out, value >> 16);
}

// Pushed one by one: GCC 12 warns falsely about a range insert here in release builds.
void put_tag(std::vector<char>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(tag[i]);
}

// RIFF header of a mono 16-bit PCM file holding data_bytes of samples.
std::vector<char> wav_header(int rate, uint32_t data_bytes) {
    std::vector<char> out;
    put_tag(out, "RIFF");
    put_le32(out, HEADER_SIZE - 8 + data_bytes);
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put_le32(out, 16);                                  // format chunk size
    put_le16(out, 1);                                   // PCM
    put_le16(out, 1);                                   // one channel
    put_le32(out, uint32_t(rate));
    put_le32(out, uint32_t(rate) * BYTES_PER_SAMPLE);   // bytes per second
    put_le16(out, BYTES_PER_SAMPLE);                    // bytes per sample frame
    put_le16(out, 16);                                  // bits per sample
    put_tag(out, "data");
    put_le32(out, data_bytes);
    return out;
}

}  // namespace

bool wav_writer::open(const std::string& path, int sample_rate) {
    rate = sample_rate;
    written = 0;
    const std::vector<char> header = wav_header(rate, 0);
    return file.open(path) && file.write({header.data(), header.size()});
}

void wav_writer::append(const int16_t* samples, size_t count) {
    std::vector<char> bytes;
    bytes.reserve(count * BYTES_PER_SAMPLE);
    for (size_t i = 0; i < count; ++i) put_le16(bytes, uint16_t(samples[i]));
    if (file.write({bytes.data(), bytes.size()})) written += count;
}

bool wav_writer::finish() {
    const std::vector<char> header = wav_header(rate, uint32_t(written * BYTES_PER_SAMPLE));
    return file.write_at(0, {header.data(), header.size()}) && file.commit();
}

}  // namespace korvel
