/*
 * Converts the game palette into the two Windows colour layouts and maps frame rectangles to
 * window pixels; the functions keep no state.
 */
#include "platform/win32/dib_layout.h"

#include <algorithm>

namespace korvel {

std::array<dib_colour, PALETTE_SIZE> dib_colours(const std::array<palette_entry, PALETTE_SIZE>& colours) {
    std::array<dib_colour, PALETTE_SIZE> entries{};
    for (size_t i = 0; i < entries.size(); ++i) {
        const rgb8 colour = to_rgb8(colours[i]);
        entries[i] = {colour.b, colour.g, colour.r, 0};
    }
    return entries;
}

std::array<logical_colour, 256> logical_colours(const std::array<palette_entry, PALETTE_SIZE>& colours) {
    std::array<logical_colour, 256> entries{};
    for (size_t i = 0; i < entries.size(); ++i) {
        const rgb8 colour = to_rgb8(colours[i % colours.size()]);
        entries[i] = {colour.r, colour.g, colour.b, PALETTE_NO_COLLAPSE};
    }
    return entries;
}

// The corners come in inclusive, but right and bottom go out exclusive, hence the + 1: at scale 2,
// columns 10..19 give left 20 and right 40.
window_rect frame_to_window(int x1, int y1, int x2, int y2, int scale) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, FRAME_WIDTH - 1);
    y2 = std::min(y2, FRAME_HEIGHT - 1);
    // After clamping, a rectangle wholly outside the frame has crossed corners.
    if (x1 > x2 || y1 > y2) return {0, 0, 0, 0};
    return {x1 * scale, window_rows(y1, scale).first, (x2 + 1) * scale, window_rows(y2, scale).last + 1};
}

}  // namespace korvel
