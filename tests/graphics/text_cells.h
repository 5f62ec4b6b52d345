// Reading text back from the frame, for the text tests.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/font.h"
#include "graphics/screen.h"
#include "support/pixels.h"

namespace korvel {

// Whether the 8x8 square at (x, y) of a plane shows the glyph in fg on bg.
inline bool glyph_at(const test::frame_plane& plane, int x, int y, uint8_t code, int fg, int bg) {
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            const int expected = (font_8x8[code][size_t(row)] & (0x80 >> col)) ? fg : bg;
            if (test::pixel_at(plane, x + col, y + row) != expected) return false;
        }
    return true;
}

inline bool cell_shows(int x, int y, char code, int fg, int bg) {
    return glyph_at(frame_buffer(), x, y, uint8_t(code), fg, bg);
}

// Whether the frame's 8x8 square at (x, y) is all one colour.
inline bool cell_is(int x, int y, int colour) {
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            if (test::frame_pixel(x + col, y + row) != colour) return false;
    return true;
}

}  // namespace korvel
