/*
 * Compiles note lines into a sound resource of four voices. Each line's tokens go to the
 * sound_writer, which keeps the current voice and attenuation and appends five bytes to that
 * voice's own buffer for each note or rest. Lines for different voices may therefore be mixed
 * freely, while the order within a voice is kept. finish() then joins the buffers behind a table
 * of offsets, and the total size is checked last.
 */
#include "sound_compiler.h"

#include <array>
#include <cctype>
#include <cmath>

namespace korvel::make {

namespace {

constexpr int MAX_DIVISOR = 1023;
constexpr long MAX_DURATION = 0xFFFE;  // 0xFFFF ends a voice

class sound_writer {
public:
    // Needs at least one token, which token_lines() ensures by giving no entry to empty lines.
    void command(const std::vector<token>& w) {
        const token& name = w[0];
        if (name.quoted) name.fail("expected a note or a sound command, found a quoted text");
        if (name.is("voice")) {
            if (w.size() != 2) name.fail("voice takes one number 0 to 3");
            voice_ = int(number_of(w[1], 0, SOUND_VOICES - 1, "the voice"));
        } else if (name.is("volume")) {
            if (w.size() != 2) name.fail("volume takes one attenuation 0 to 15");
            attenuation_ = int(number_of(w[1], 0, 15, "the attenuation"));
        } else if (name.is("rest")) {
            if (w.size() != 2) name.fail("rest takes a duration in sixtieths of a second");
            // A rest is stored as a note of divisor 0, a value the other commands can't produce,
            // as they demand at least 1.
            note(w[1], 0, attenuation_);
        } else if (name.is("divisor")) {
            if (w.size() != 3 && w.size() != 4)
                name.fail("divisor takes the divisor, a duration and optionally an attenuation");
            const int d = int(number_of(w[1], 1, MAX_DIVISOR, "the divisor"));
            note(w[2], d, w.size() == 4 ? int(number_of(w[3], 0, 15, "the attenuation")) : attenuation_);
        } else {
            const int d = note_divisor(name.text);
            if (d < 0) name.fail("unknown note or sound command " + name.text);
            if (d == 0) name.fail("the note " + name.text + " is outside what the sound chip can play");
            if (w.size() != 2 && w.size() != 3) name.fail("a note takes a duration and optionally an attenuation");
            note(w[1], d, w.size() == 3 ? int(number_of(w[2], 0, 15, "the attenuation")) : attenuation_);
        }
    }

    bytes finish() const {
        // Room for one 16-bit offset per voice, low byte first, filled in as each voice is
        // appended. With one note in voice 0 alone, the offsets are 8, 15, 17 and 19: an empty
        // voice still has its two end bytes.
        bytes out(2 * SOUND_VOICES, 0);
        for (int v = 0; v < SOUND_VOICES; ++v) {
            out[size_t(2 * v)] = uint8_t(out.size() & 0xFF);
            out[size_t(2 * v + 1)] = uint8_t(out.size() >> 8);
            out.insert(out.end(), voices_[size_t(v)].begin(), voices_[size_t(v)].end());
            out.insert(out.end(), {0xFF, 0xFF});
        }
        return out;
    }

private:
    int voice_ = 0;
    int attenuation_ = 0;
    std::array<bytes, SOUND_VOICES> voices_;

    // Five bytes as the tone chip's games store them: the duration, the
    // divisor's high six bits, the tone command byte with its low four bits,
    // and the attenuation command byte.
    void note(const token& duration, int divisor, int attenuation) {
        const long sixtieths = number_of(duration, 1, MAX_DURATION, "the duration");
        bytes& out = voices_[size_t(voice_)];
        const uint8_t channel = uint8_t(voice_ << 5);
        // For "a4 8 3" on voice 1 the divisor is 254 (0xFE), and the bytes are 08 00 0F AE B3. The
        // channel sits in bits 5 and 6 of both command bytes.
        out.insert(out.end(), {uint8_t(sixtieths & 0xFF), uint8_t(sixtieths >> 8), uint8_t((divisor >> 4) & 0x3F),
                               uint8_t(0x80 | channel | (divisor & 0x0F)), uint8_t(0x90 | channel | attenuation)});
    }
};

}  // namespace

int note_divisor(const std::string& name) {
    static const std::array<int, 7> SEMITONES = {9, 11, 0, 2, 4, 5, 7};  // a..g from C
    if (name.size() < 2 || name.size() > 3) return -1;
    const char letter = char(std::tolower(static_cast<unsigned char>(name[0])));
    if (letter < 'a' || letter > 'g') return -1;
    // May leave 0..11 after the sharp or flat below, which the sum for midi absorbs: cb4 gives 59,
    // the same as b3, and b#4 gives 72, the same as c5.
    int semitone = SEMITONES[size_t(letter - 'a')];
    size_t at = 1;
    if (name.size() == 3) {
        if (name[1] == '#') ++semitone;
        else if (name[1] == 'b') --semitone;
        else return -1;
        at = 2;
    }
    // The length check leaves exactly this one character for the octave, so octaves run from 0 to
    // 9.
    if (!std::isdigit(static_cast<unsigned char>(name[at]))) return -1;
    const int octave = name[at] - '0';
    const int midi = 12 * (octave + 1) + semitone;
    const double frequency = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    const long divisor = std::lround(SOUND_CLOCK / frequency);
    // Low notes need large divisors: a2 at 110 Hz gives 1017 and fits, while g#2 gives 1077 and
    // returns 0.
    return divisor >= 1 && divisor <= MAX_DIVISOR ? int(divisor) : 0;
}

bytes compile_sound(std::string_view source, const std::string& file) {
    sound_writer writer;
    int last_line = 1;
    for (const auto& line : token_lines(source, file)) {
        writer.command(line);
        last_line = line[0].line;
    }
    // An offset that overflowed 16 bits in finish() means a resource over the limit, so the size
    // check below keeps it from being returned.
    const bytes out = writer.finish();
    check_resource_size(out, file, last_line);
    return out;
}

}  // namespace korvel::make
