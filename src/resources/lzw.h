// The LZW coding of version 3 volumes: codes of 9 to 11 bits, packed least
// significant bit first. Code 256 empties the table and starts again at 9
// bits, code 257 ends the data; entries from 258 on each add one byte to
// an earlier string.
#pragma once

#include <cstddef>
#include <string>

#include "core/bytes.h"
#include "resources/resource_loader.h"

namespace korvel {

constexpr int LZW_RESET = 256;
constexpr int LZW_END = 257;
constexpr int LZW_FIRST_ENTRY = 258;
constexpr int LZW_MIN_WIDTH = 9;
constexpr int LZW_MAX_WIDTH = 11;
// The last entry an 11-bit code can name.
constexpr int LZW_LAST_ENTRY = (1 << LZW_MAX_WIDTH) - 1;

// The width of the codes that follow the one that defines entry next_code:
// it grows once next_code passes 2^width - 2, up to 11 bits.
constexpr int lzw_width_after(int next_code, int width) {
    return next_code > (1 << width) - 2 && width < LZW_MAX_WIDTH ? width + 1 : width;
}

struct lzw_outcome {
    std::string error;    // why the data cannot be expanded; "" when they were
    std::string warning;  // something odd that did not stop the expansion
};

// Expands the stored bytes into out: length bytes and the 32 zero bytes
// behind them. Codes are read from the stored bytes only. A stream that
// names an entry not yet defined, runs out without its end code, or ends
// before length bytes, gives an error; out is then what was expanded so far.
lzw_outcome lzw_expand(const byte_view& stored, size_t length, resource_buffer& out);

}  // namespace korvel
