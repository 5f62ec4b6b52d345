/*
 * Turns character codes into glyph bitmaps, falling back to font_8x8 wherever the chosen set has
 * no letter of its own.
 */
#include "graphics/font.h"

namespace korvel {

namespace {

// Where font_cp866_letters has the glyph of a code, or -1.
int cyrillic_index(uint8_t code) {
    if (code >= 128 && code < 176) return code - 128;
    // The first range fills entries 0..47, so 224 lands on 48 and 239 on 63, the table's last.
    if (code >= 224 && code < 240) return code - 224 + 48;
    return -1;
}

}  // namespace

const glyph_rows& glyph_in(charset set, uint8_t code) {
    const int cyrillic = set == charset::cp866 ? cyrillic_index(code) : -1;
    return cyrillic >= 0 ? font_cp866_letters[size_t(cyrillic)] : font_8x8[code];
}

bool charset_named(const std::string& name, charset& set) {
    if (name == "437") set = charset::cp437;
    else if (name == "866") set = charset::cp866;
    else return false;
    return true;
}

}  // namespace korvel
