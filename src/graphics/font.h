// The 8x8 font: 256 glyphs, one byte per row, bit 7 leftmost.
#pragma once

#include <array>
#include <cstdint>

namespace korvel {

extern const std::array<std::array<uint8_t, 8>, 256> font_8x8;

}  // namespace korvel
