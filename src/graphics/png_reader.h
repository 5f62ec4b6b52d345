// PNG files read back: Korvel's own thumbnails (and, in the tests, the
// shots a run writes), as RGB pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace korvel {

struct rgb_picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // three bytes a pixel, row by row
};

// The picture the bytes of a PNG file hold; nothing when they are not one.
std::optional<rgb_picture> decode_png(const std::vector<uint8_t>& bytes);

}  // namespace korvel
