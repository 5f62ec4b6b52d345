// Pixels in tests: the picture buffers (160x168 and the double-width
// 320x168), the 320x200 planes the screen works on (the frame, the console
// layer, a platform driver's back buffer), and the RGB images of the PNG
// files a run writes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "graphics/screen.h"

namespace korvel::test {

inline uint8_t& pic_pixel(int x, int y) { return state.pic_buffer[size_t(y) * GAME_WIDTH + size_t(x)]; }
inline uint8_t& hires_pixel(int x, int y) { return state.hires_buffer[size_t(y) * HIRES_WIDTH + size_t(x)]; }

using frame_plane = std::array<uint8_t, FRAME_WIDTH * FRAME_HEIGHT>;

inline uint8_t& pixel_at(frame_plane& plane, int x, int y) { return plane[size_t(y) * FRAME_WIDTH + size_t(x)]; }
inline uint8_t pixel_at(const frame_plane& plane, int x, int y) {
    return plane[size_t(y) * FRAME_WIDTH + size_t(x)];
}
inline uint8_t& frame_pixel(int x, int y) { return pixel_at(frame_buffer(), x, y); }

struct rgb_image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // three bytes a pixel, row by row; empty when the file was unreadable

    std::array<uint8_t, 3> pixel(int x, int y) const {
        const size_t at = 3 * (size_t(y) * size_t(width) + size_t(x));
        return {rgb[at], rgb[at + 1], rgb[at + 2]};
    }
};

rgb_image read_png(const std::string& path);

}  // namespace korvel::test
