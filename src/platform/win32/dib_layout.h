// How the Windows window holds the frame, in numbers that need no Windows
// header: the colours of its bitmap and of the logical palette of an 8-bit
// display, the bottom-up rows of the bitmap and the window band a repaint
// covers. Where the picture sits in a window of another size and which
// frame pixel the pointer is on are the SDL window's (platform/sdl/geometry.h).
#pragma once

#include <array>
#include <cstdint>

#include "graphics/screen.h"
#include "platform/sdl/geometry.h"

namespace korvel {

// An RGBQUAD: the colour of a bitmap entry.
struct dib_colour {
    uint8_t blue, green, red, reserved;
};

// A PALETTEENTRY of a logical palette.
struct logical_colour {
    uint8_t red, green, blue, flags;
};

// PC_NOCOLLAPSE: each entry gets a system palette slot of its own.
constexpr uint8_t PALETTE_NO_COLLAPSE = 0x04;

// The bitmap entries: palette colour i, its 0..63 components times 4.
std::array<dib_colour, PALETTE_SIZE> dib_colours(const std::array<palette_entry, PALETTE_SIZE>& colours);

// The 256 entries of an 8-bit display's palette: entry i is colour i mod 32.
std::array<logical_colour, 256> logical_colours(const std::array<palette_entry, PALETTE_SIZE>& colours);

// Bytes a row of an 8-bit bitmap takes: rows start on 4-byte boundaries.
constexpr int dib_stride(int width) { return (width + 3) & ~3; }

// The bitmap is stored bottom-up: window row r (from the top) is stored row
// height - 1 - r.
constexpr int dib_row(int window_row, int height) { return height - 1 - window_row; }

// A window rectangle, right and bottom exclusive.
struct window_rect {
    int left, top, right, bottom;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

// The window pixels that show the frame rectangle (x1, y1)..(x2, y2),
// inclusive and clamped to the frame; empty when it holds no pixel.
window_rect frame_to_window(int x1, int y1, int x2, int y2, int scale);

}  // namespace korvel
