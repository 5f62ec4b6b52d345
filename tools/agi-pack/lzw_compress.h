// The LZW coding that version 3 volumes use, from the writing side: the
// stream lzw_expand (resources/lzw.h) reads back.
#pragma once

#include <cstdint>
#include <vector>

#include "core/bytes.h"

namespace korvel::pack {

// Codes of 9 to 11 bits, least significant bit first: a reset code first,
// then the strings, a reset whenever the table is full, and the end code.
std::vector<uint8_t> lzw_compress(const byte_view& data);

}  // namespace korvel::pack
