/*
 * Converts text between UTF-8 and UTF-16 one code point at a time, and shapes the character
 * buffers of a registry string. In both directions a character passes through one char32_t, which
 * an append helper then encodes for the other side. Malformed input does not stop a conversion:
 * the bad piece becomes the replacement character and decoding goes on behind it.
 */
#include "platform/win32/win32_text.h"

#include <algorithm>

namespace korvel {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

void append_utf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += char16_t(c);
        return;
    }
    // U+1F600 leaves 0xF600 here: the upper ten bits, 0x3D, give 0xD83D and the lower ten, 0x200,
    // give 0xDE00.
    c -= 0x10000;
    out += char16_t(0xD800 + (c >> 10));
    out += char16_t(0xDC00 + (c & 0x3FF));
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | c >> 6);
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | c >> 12);
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | c >> 18);
        out += char(0x80 | (c >> 12 & 0x3F));
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The character starting at text[i], advancing i past it; REPLACEMENT for a
// byte that does not start a well-formed sequence (i then moves one byte).
char32_t next_utf8(std::string_view text, size_t& i) {
    const unsigned char lead = (unsigned char)text[i++];
    if (lead < 0x80) return lead;
    int extra;
    // least is the smallest value that needs this many bytes. C0 AF decodes to 0x2F, below 0x80,
    // so it is refused as overlong.
    char32_t c, least;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07, least = 0x10000;
    } else {
        return REPLACEMENT;
    }
    // i is already past the lead byte, and the loop below reads without a bounds check of its own.
    // A refusal leaves i there, so the bytes that follow are decoded afresh.
    if (text.size() - i < size_t(extra)) return REPLACEMENT;
    for (int k = 0; k < extra; ++k) {
        const unsigned char next = (unsigned char)text[i + size_t(k)];
        if ((next & 0xC0) != 0x80) return REPLACEMENT;
        c = c << 6 | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not characters.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return REPLACEMENT;
    i += size_t(extra);
    return c;
}

}  // namespace

std::u16string utf8_to_utf16(std::string_view text) {
    std::u16string out;
    for (size_t i = 0; i < text.size();) append_utf16(out, next_utf8(text, i));
    return out;
}

std::string utf16_to_utf8(std::u16string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            append_utf8(out, 0x10000 + (char32_t(unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            append_utf8(out, REPLACEMENT);
        } else {
            append_utf8(out, unit);
        }
    }
    return out;
}

std::u16string registry_text(const char16_t* buffer, size_t capacity, size_t bytes_read) {
    // An odd count drops its half character: 7 bytes read give at most 3 characters.
    const size_t limit = std::min(capacity, bytes_read / sizeof(char16_t));
    const char16_t* end = std::find(buffer, buffer + limit, u'\0');
    return std::u16string(buffer, end);
}

std::vector<char16_t> last_folder_value(std::u16string_view folder) {
    // A path of 300 characters gets 301, so its zero still fits; one of 10 gets 260.
    std::vector<char16_t> value(std::max(LAST_FOLDER_CHARS, folder.size() + 1), u'\0');
    std::copy(folder.begin(), folder.end(), value.begin());
    return value;
}

}  // namespace korvel
