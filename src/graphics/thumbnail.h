// The picture beside each saved game: the screen at the moment of saving at
// half size, 160x100, as a PNG file next to the saved game.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/screen_size.h"

namespace korvel {

constexpr int THUMBNAIL_WIDTH = FRAME_WIDTH / 2;
constexpr int THUMBNAIL_HEIGHT = FRAME_HEIGHT / 2;
// Far above any 160x100 PNG; a larger file is not a thumbnail of ours.
constexpr uint64_t MAX_THUMBNAIL_FILE = 1u << 20;

using thumbnail_pixels = std::vector<uint8_t>;  // palette indices, row after row

// Every other pixel of every other row of the frame as it is now, before a
// dialog covers it.
thumbnail_pixels capture_thumbnail();

// Writes the picture whole or not at all; false with the reason.
bool write_thumbnail(const std::string& path, const thumbnail_pixels& pixels, std::string& error);

// The picture in the file, its colours taken back to the nearest of the 16;
// nothing when the file is missing, not a PNG or not 160x100.
std::optional<thumbnail_pixels> read_thumbnail(const std::string& path);

}  // namespace korvel
