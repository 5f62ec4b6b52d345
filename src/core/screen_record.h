// The screen's record: the visible frame, the console's plane over it, and
// what the next flush has to show.
#pragma once

#include <array>
#include <climits>
#include <cstdint>

#include "core/screen_size.h"

namespace korvel {

// Inclusive frame rectangle; empty when x1 > x2 or y1 > y2.
struct screen_rect {
    int x1, y1, x2, y2;
};

constexpr screen_rect EMPTY_RECT = {INT_MAX, INT_MAX, 0, 0};

// The font's upper half: code page 437, or 866 for Russian translations.
enum class charset { cp437, cp866 };

struct screen_record {
    std::array<uint8_t, FRAME_WIDTH * FRAME_HEIGHT> frame_buffer = {};
    // The console's plane; 0 is transparent.
    std::array<uint8_t, FRAME_WIDTH * FRAME_HEIGHT> console_layer = {};
    screen_rect dirty = EMPTY_RECT;  // what the next flush_screen shows
    int priority_shown = 0;
    int overlay_rows = 0;
    std::array<uint8_t, FRAME_WIDTH> merge_row = {};  // a row on its way to the driver
    charset text_charset = charset::cp437;
};

}  // namespace korvel
