/*
 * Converts text between UTF-8 and the one-byte characters of code page 437 or 866. Both directions
 * rest on one mapping from byte to character: encoding searches it backwards, so the two cannot
 * disagree. Going from UTF-8, ASCII is copied and each longer sequence is decoded, then looked up;
 * the first that fails stops the conversion and is returned as a fault, which can then be turned
 * into a message. Nothing is kept between calls.
 */
#include "core/code_page.h"

#include <array>
#include <cstdio>

namespace korvel {

namespace {

// Code page 437's characters of the bytes 0x80..0xFF, eight a row.
constexpr std::array<char32_t, 128> UPPER_HALF = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 0x80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 0x88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 0x90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 0x98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 0xA0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 0xA8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 0xB0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 0xB8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 0xC8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 0xD0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 0xD8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 0xE0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // 0xE8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 0xF0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // 0xF8
};

// The font's 866 letters: А..п at 0x80..0xAF and р..я at 0xE0..0xEF, in
// alphabetical order; its other bytes draw as in 437.
constexpr char32_t CYRILLIC_A = 0x0410;
constexpr char32_t CYRILLIC_ER = 0x0440;

// The character at s[i] and its length in bytes; length 0 for bytes that
// are not UTF-8.
std::pair<char32_t, size_t> decode_one(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = b(i);
    size_t length = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    // Tested before the loop reads a continuation byte, so a sequence cut off by the end of the
    // text is refused rather than read past it.
    if (length == 0 || i + length > s.size()) return {0, 0};
    // The shift leaves the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2
    // 82 AC gives 0x2, then 0x82, then 0x20AC.
    char32_t c = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return {0, 0};
        c = (c << 6) | (b(i + k) & 0x3F);
    }
    // The smallest character that needs each length, indexed by that length. A longer form than
    // needed is refused: E0 80 AF decodes to 0x2F, below 0x800.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {0, 0};
    return {c, length};
}

}  // namespace

// In 866, 0xAF gives U+043F and 0xE0 carries on with U+0440; 0xB0..0xDF and 0xF0..0xFF fall
// through to the 437 table.
char32_t code_page_character(uint8_t byte, charset set) {
    if (byte < 0x80) return char32_t(byte);
    if (set == charset::cp866 && byte < 0xB0) return CYRILLIC_A + (byte - 0x80);
    if (set == charset::cp866 && byte >= 0xE0 && byte < 0xF0) return CYRILLIC_ER + (byte - 0xE0);
    return UPPER_HALF[byte - 0x80];
}

std::optional<uint8_t> code_page_byte(char32_t character, charset set) {
    // The counter is an int because a uint8_t would wrap from 0xFF to 0 and never end the loop.
    // ASCII is not searched, so it yields none and callers must handle it first.
    for (int byte = 0x80; byte <= 0xFF; ++byte)
        if (code_page_character(uint8_t(byte), set) == character) return uint8_t(byte);
    return std::nullopt;
}

const char* code_page_name(charset set) { return set == charset::cp866 ? "866" : "437"; }

std::string utf8_of(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    return out;
}

std::optional<code_page_fault> utf8_to_code_page(std::string_view s, std::string& out, charset set) {
    // The text s must not be a view of out, which is emptied before s is read.
    out.clear();
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char lead = static_cast<unsigned char>(s[i]);
        if (lead < 0x80) {
            out += char(lead);
            ++i;
            continue;
        }
        const auto [c, length] = decode_one(s, i);
        const std::optional<uint8_t> byte = length ? code_page_byte(c, set) : std::nullopt;
        // When decoding failed c is 0, which code_page_fault_text takes to mean not UTF-8; a real
        // U+0000 is ASCII and never gets here.
        if (!byte) return code_page_fault{i, lead, c};
        out += char(*byte);
        i += length;
    }
    return std::nullopt;
}

std::string code_page_fault_text(const code_page_fault& fault, charset set) {
    char text[24];
    if (fault.character == 0) {
        std::snprintf(text, sizeof text, "0x%02X", unsigned(fault.byte));
        return std::string("the byte ") + text + " is not UTF-8";
    }
    std::snprintf(text, sizeof text, "U+%04X", unsigned(fault.character));
    return "the character " + utf8_of(fault.character) + " (" + text + ") is not in the games' font (code page " +
           code_page_name(set) + ")";
}

std::string code_page_to_utf8(std::string_view text, charset set) {
    std::string out;
    for (const char c : text) out += utf8_of(code_page_character(static_cast<unsigned char>(c), set));
    return out;
}

}  // namespace korvel
