#include "resources/lzw.h"

#include <array>
#include <cstdint>

namespace korvel {

namespace {

constexpr size_t TABLE_SIZE = LZW_LAST_ENTRY + 1;

struct lzw_state {
    byte_view in;
    uint8_t* out = nullptr;
    size_t length = 0;
    size_t written = 0;
    size_t bit_pos = 0;  // the next bit of the stored bytes to read
    int width = LZW_MIN_WIDTH;
    int next_code = LZW_END;
    int previous = 0;
    uint8_t first_byte = 0;  // of the string written last
    lzw_outcome outcome;
    // Entry e is the string of prefix[e] followed by suffix[e]. A prefix is
    // always a smaller code, so every chain ends at a byte; no code above
    // 2047 can be read, so the table stops there.
    std::array<uint16_t, TABLE_SIZE> prefix{};
    std::array<uint8_t, TABLE_SIZE> suffix{};
    std::array<uint8_t, TABLE_SIZE> stack{};
};

// The next code, or -1 when its bits run past the stored bytes.
int read_code(lzw_state& s) {
    if (s.bit_pos + size_t(s.width) > s.in.size() * 8) return -1;
    const size_t at = s.bit_pos / 8;
    const uint32_t bits = s.in.u8(at) | (at + 1 < s.in.size() ? s.in.u8(at + 1) << 8 : 0) |
                          (at + 2 < s.in.size() ? s.in.u8(at + 2) << 16 : 0);
    const int code = int((bits >> (s.bit_pos % 8)) & ((1u << s.width) - 1));
    s.bit_pos += size_t(s.width);
    return code;
}

void write_byte(lzw_state& s, uint8_t b) {
    if (s.written < s.length) s.out[s.written++] = b;
}

// Writes the string of a byte or a defined entry, in its natural order and
// never past the expanded length; returns its first byte.
uint8_t write_string(lzw_state& s, int code) {
    size_t depth = 0;
    while (code >= LZW_FIRST_ENTRY) {
        s.stack[depth++] = s.suffix[size_t(code)];
        code = s.prefix[size_t(code)];
    }
    write_byte(s, uint8_t(code));
    while (depth > 0) write_byte(s, s.stack[--depth]);
    return uint8_t(code);
}

lzw_outcome& fail(lzw_state& s, std::string why) {
    s.outcome.error = std::move(why);
    return s.outcome;
}

std::string ends_early(const lzw_state& s, const char* what) {
    return std::string(what) + " after " + std::to_string(s.written) + " of " + std::to_string(s.length) + " bytes";
}

// Code 256: an empty table and 9-bit codes; the byte that follows starts
// the new strings. False when the stream stops (or fails) there.
bool restart(lzw_state& s) {
    s.next_code = LZW_FIRST_ENTRY;
    s.width = LZW_MIN_WIDTH;
    const int code = read_code(s);
    if (code == LZW_END) return false;
    if (code < 0 || code > 255) {
        fail(s, code < 0 ? ends_early(s, "the data end without the end code")
                         : "code " + std::to_string(code) + " follows a reset, where a byte belongs");
        return false;
    }
    write_byte(s, uint8_t(code));
    s.previous = code;
    s.first_byte = uint8_t(code);
    return true;
}

// One code of the stream. False when the stream stops (or fails) there.
bool expand_code(lzw_state& s) {
    const int code = read_code(s);
    if (code < 0) {
        fail(s, ends_early(s, "the data end without the end code"));
        return false;
    }
    if (code == LZW_END) return false;
    if (code == LZW_RESET) return restart(s);
    if (code > s.next_code) {
        fail(s, "code " + std::to_string(code) + " names an entry not yet defined (the next is " +
                    std::to_string(s.next_code) + ")");
        return false;
    }
    if (code < s.next_code) {
        s.first_byte = write_string(s, code);
    } else {  // the entry this very code defines: the previous string and its own first byte
        write_string(s, s.previous);
        write_byte(s, s.first_byte);
    }
    s.width = lzw_width_after(s.next_code, s.width);
    if (s.next_code <= LZW_LAST_ENTRY) {
        s.prefix[size_t(s.next_code)] = uint16_t(s.previous);
        s.suffix[size_t(s.next_code)] = s.first_byte;
        ++s.next_code;
    } else if (s.outcome.warning.empty()) {
        // No 11-bit code can name a later entry, so none is kept.
        s.outcome.warning = "the code table is full and the data go on without a reset";
    }
    s.previous = code;
    return true;
}

}  // namespace

lzw_outcome lzw_expand(const byte_view& stored, size_t length, resource_buffer& out) {
    out.assign(length + RESOURCE_PADDING, 0);
    lzw_state s;
    s.in = stored;
    s.out = out.data();
    s.length = length;
    // The first code is only remembered (the stream starts with a reset).
    const int first = read_code(s);
    if (first < 0) return fail(s, "the data end before the first code");
    if (first > LZW_RESET) return fail(s, "the data begin with code " + std::to_string(first));
    s.previous = first;
    s.first_byte = uint8_t(first);
    while (s.written < length && expand_code(s)) {
    }
    if (s.outcome.error.empty() && s.written < length) fail(s, ends_early(s, "the end code comes"));
    // A stream that reaches its length stops there; one whose next code is
    // not the end code held more than its header says, or lost its end.
    if (s.outcome.error.empty() && s.written == length && s.outcome.warning.empty()) {
        const size_t at = s.bit_pos;
        const int next = read_code(s);
        if (next < 0) s.outcome.warning = "the data reach their expanded length without the end code";
        else if (next != LZW_END)
            s.outcome.warning = "the data go on past the expanded length of " + std::to_string(length) +
                                " bytes (bit " + std::to_string(at) + ")";
    }
    return s.outcome;
}

}  // namespace korvel
