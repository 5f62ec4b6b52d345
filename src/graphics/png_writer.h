// Screenshots: an image of palette indices written as a PNG file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace korvel {

// Writes width x height palette indices (row after row) to path as an RGB
// PNG in which index i has the colour of palette entry i mod 32, each
// component x 4.
// The file is written whole or not at all (core/atomic_file.h). Returns
// false, with a console line and the cause noted for the run's end
// (core/failure.h), when it cannot be written.
// The same image as the bytes of a PNG file, in memory; false when it
// cannot be encoded (or is not width x height pixels).
bool encode_png(int width, int height, std::span<const uint8_t> pixels, std::string& bytes);

bool write_png(const std::string& path, int width, int height, std::span<const uint8_t> pixels);

}  // namespace korvel
