/*
 * Builds sound resources as raw bytes, puts them into the shared game state, and parses a captured
 * WAV file back into samples. tone_sound and sampled_sound only return bytes and touch no state.
 * install_sound is the step that places such bytes in state and has them prepared for playing.
 * read_wav and last_sound work on the other end, on what a run wrote.
 */
#include "support/sound_fixture.h"

#include "core/game_state.h"
#include "sound/sound.h"
#include "support/run_korvel.h"

namespace korvel::test {

namespace {

void put_le16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(uint8_t(value & 0xFF));
    out.push_back(uint8_t(value >> 8));
}

void put_note(std::vector<uint8_t>& out, const tone_note& note) {
    put_le16(out, note.duration);
    // The divisor's upper six bits go first and its lower four after them: 100 (0x64) is written
    // as 0x06, 0x04.
    out.push_back(uint8_t((note.divisor >> 4) & 0x3F));
    out.push_back(uint8_t(note.divisor & 0x0F));
    out.push_back(uint8_t(note.attenuation & 0x0F));
}

// Without the uint8_t casts a byte such as 0xFF could be a negative char and fill the upper bits.
// The caller checks that the bytes are there.
uint32_t le16_at(const std::string& s, size_t at) { return uint8_t(s[at]) | uint32_t(uint8_t(s[at + 1])) << 8; }
uint32_t le32_at(const std::string& s, size_t at) { return le16_at(s, at) | le16_at(s, at + 2) << 16; }

}  // namespace

std::vector<uint8_t> tone_sound(const std::vector<voice>& voices) {
    std::vector<uint8_t> header, notes;
    for (size_t v = 0; v < 4; ++v) {
        // Offsets count from the start of the resource, and 8 is the size of the four offsets
        // themselves. With one note in voice 0 and no other voices they are 8, 18, 23 and 28.
        put_le16(header, uint32_t(8 + notes.size()));
        if (v < voices.size())
            for (const tone_note& note : voices[v]) put_note(notes, note);
        put_note(notes, {0xFFFF, 0, 0});
    }
    for (const uint8_t b : notes) header.push_back(b);  // GCC 12 warns falsely about a range insert
    return header;
}

std::vector<uint8_t> sampled_sound(uint16_t count, const std::vector<uint8_t>& samples) {
    std::vector<uint8_t> out(54, 0);
    out[0] = 1;
    out[8] = uint8_t(count & 0xFF);
    out[9] = uint8_t(count >> 8);
    for (const uint8_t b : samples) out.push_back(b);
    return out;
}

void install_sound(int n, std::vector<uint8_t> bytes) {
    bytes.resize(bytes.size() + RESOURCE_PADDING, 0);
    state.sounds[size_t(n)] = agi_sound{};
    state.sounds[size_t(n)].data = std::move(bytes);
    state.dir_sound[size_t(n)].entry_flags |= ENTRY_LOADED;
    // Comes last, since the data and the loaded bit have to be in place first.
    prepare_sound(n);
}

wav_file read_wav(const std::string& path) {
    const std::string s = read_file(path);
    wav_file wav;
    if (s.size() < 12 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0) return wav;
    // The RIFF size leaves out its own first 8 bytes: a file of 144 bytes must say 136, so a
    // cut-off file stays invalid.
    if (le32_at(s, 4) != s.size() - 8) return wav;
    bool have_format = false;
    for (size_t at = 12; at + 8 <= s.size();) {
        const std::string id = s.substr(at, 4);
        const size_t size = le32_at(s, at + 4);
        const size_t body = at + 8;
        if (body + size > s.size()) return wav;
        if (id == "fmt " && size >= 16 && le16_at(s, body) == 1) {
            wav.channels = int(le16_at(s, body + 2));
            wav.rate = int(le32_at(s, body + 4));
            wav.bits = int(le16_at(s, body + 14));
            have_format = true;
        } else if (id == "data" && have_format) {
            for (size_t i = 0; i + 1 < size; i += 2) wav.samples.push_back(int16_t(le16_at(s, body + i)));
            wav.valid = true;
        }
        // Chunks start at even offsets, so an odd size is followed by one pad byte.
        at = body + size + (size & 1);
    }
    return wav;
}

long last_sound(const std::vector<int16_t>& samples) {
    for (size_t i = samples.size(); i-- > 0;)
        if (samples[i] != 0) return long(i);
    return -1;
}

}  // namespace korvel::test
