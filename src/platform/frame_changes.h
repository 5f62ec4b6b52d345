// What changed in the frame since a display last showed it. The window
// drivers keep the frame as palette indices twice, as written and as shown,
// and convert and send only the rectangle around what differs, so a cycle
// that changed nothing (ego standing still is redrawn every cycle) sends
// nothing.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "graphics/screen.h"

namespace korvel {

using frame_plane = std::array<uint8_t, FRAME_WIDTH * FRAME_HEIGHT>;

// Frame pixels, inclusive; empty when nothing changed.
struct changed_box {
    int x1 = FRAME_WIDTH, y1 = FRAME_HEIGHT, x2 = -1, y2 = -1;
    bool empty() const { return y2 < 0; }
};

// Copies what differs between frame and shown inside the rectangle (taken
// to the frame's edges) into shown; the box around it.
inline changed_box take_changes(const frame_plane& frame, frame_plane& shown, int x1, int y1, int x2, int y2) {
    x1 = std::clamp(x1, 0, FRAME_WIDTH - 1);
    x2 = std::clamp(x2, 0, FRAME_WIDTH - 1);
    y1 = std::clamp(y1, 0, FRAME_HEIGHT - 1);
    y2 = std::clamp(y2, 0, FRAME_HEIGHT - 1);
    changed_box changed;
    if (x1 > x2 || y1 > y2) return changed;
    const size_t len = size_t(x2 - x1 + 1);
    for (int y = y1; y <= y2; ++y) {
        const uint8_t* now = &frame[size_t(y * FRAME_WIDTH + x1)];
        uint8_t* before = &shown[size_t(y * FRAME_WIDTH + x1)];
        if (std::memcmp(now, before, len) == 0) continue;
        size_t first = 0, last = len - 1;
        while (now[first] == before[first]) ++first;
        while (now[last] == before[last]) --last;
        std::copy(now + first, now + last + 1, before + first);
        changed.x1 = std::min(changed.x1, x1 + int(first));
        changed.x2 = std::max(changed.x2, x1 + int(last));
        changed.y1 = std::min(changed.y1, y);
        changed.y2 = y;
    }
    return changed;
}

}  // namespace korvel
