// How the 320x200 frame sits in the window: each frame pixel s window
// pixels wide, the 200 rows stretched over 240 x s rows so the picture keeps
// the shape it had on a 4:3 screen.
#pragma once

#include <algorithm>

#include "graphics/screen.h"

namespace korvel {

constexpr int window_width(int scale) { return FRAME_WIDTH * scale; }
constexpr int window_height(int scale) { return 240 * scale; }

struct row_span {
    int first, last;  // window rows, inclusive
};

// Frame row y covers window rows ceil(6sy/5) .. ceil(6s(y+1)/5) - 1.
constexpr row_span window_rows(int y, int scale) {
    return {(6 * scale * y + 4) / 5, (6 * scale * (y + 1) + 4) / 5 - 1};
}

struct frame_point {
    int x, y;
};

// The frame pixel under window pixel (px, py); points outside the window
// (the letterbox bands) are taken to its nearest edge.
constexpr frame_point window_to_frame(int px, int py, int scale) {
    px = std::clamp(px, 0, window_width(scale) - 1);
    py = std::clamp(py, 0, window_height(scale) - 1);
    return {px / scale, py / scale * 5 / 6};
}

}  // namespace korvel
