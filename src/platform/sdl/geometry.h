// How the 320x200 frame sits in the window. At scale s the window is
// 320s x 240s: each frame pixel s window pixels wide, the 200 rows stretched
// over 240s rows so the picture keeps the shape it had on a 4:3 screen. A
// window of any other size (resized, maximised, full screen) shows the
// frame in the largest 4:3 rectangle it holds, centred between black bands.
#pragma once

#include <algorithm>

#include "graphics/screen.h"

namespace korvel {

constexpr int window_width(int scale) { return FRAME_WIDTH * scale; }
constexpr int window_height(int scale) { return 240 * scale; }

// Where the frame is drawn, in window pixels; empty (w or h 0) when the
// window is too small to show anything.
struct frame_rect {
    int x = 0, y = 0, w = 0, h = 0;
    friend constexpr bool operator==(const frame_rect&, const frame_rect&) = default;
};

constexpr frame_rect fit_frame(int window_w, int window_h) {
    const int w = std::max(0, std::min(window_w, window_h * 4 / 3));
    const int h = w * 3 / 4;
    if (w == 0 || h == 0) return {};
    return {(window_w - w) / 2, (window_h - h) / 2, w, h};
}

struct pixel_span {
    int first, last;  // inclusive; last < first when the span is empty
};

// The pixels that frame column or row i (of count) covers when count frame
// pixels are stretched over size window pixels: ceil(i size / count) ..
// ceil((i + 1) size / count) - 1. Window pixel p shows frame pixel
// p count / size, so every window pixel shows exactly one frame pixel.
constexpr pixel_span frame_span(int i, int count, int size) {
    return {(i * size + count - 1) / count, ((i + 1) * size + count - 1) / count - 1};
}

// Frame row y at scale s: window rows ceil(6sy/5) .. ceil(6s(y+1)/5) - 1.
constexpr pixel_span window_rows(int y, int scale) { return frame_span(y, FRAME_HEIGHT, window_height(scale)); }

struct frame_point {
    int x, y;
};

// The frame pixel under window pixel (px, py) when the frame fills area;
// points outside it (the black bands) are taken to its nearest edge. Rows
// go through the 240-row picture of a 4:3 screen, as the pointer always
// has: at scale s, (px / s, (py / s) 5 / 6).
constexpr frame_point window_to_frame(int px, int py, const frame_rect& area) {
    if (area.w <= 0 || area.h <= 0) return {0, 0};
    px = std::clamp(px - area.x, 0, area.w - 1);
    py = std::clamp(py - area.y, 0, area.h - 1);
    return {px * FRAME_WIDTH / area.w, py * 240 / area.h * 5 / 6};
}

}  // namespace korvel
