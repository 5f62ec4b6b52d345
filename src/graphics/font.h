// The 8x8 font: 256 glyphs, one byte per row, bit 7 leftmost.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/screen_record.h"

namespace korvel {

using glyph_rows = std::array<uint8_t, 8>;

// The upper half in code page 437, the PC's own character set, in which
// Sierra's games and their European releases were written.
extern const std::array<glyph_rows, 256> font_8x8;
// Code page 866's Cyrillic letters for the codes where it differs from 437,
// 128..175 and then 224..239, for Russian translations.
extern const std::array<glyph_rows, 64> font_cp866_letters;

// The glyph that shows the code in the character set.
const glyph_rows& glyph_in(charset set, uint8_t code);

// The character set named "437" or "866"; false, changing nothing, for
// any other name.
bool charset_named(const std::string& name, charset& set);

}  // namespace korvel
