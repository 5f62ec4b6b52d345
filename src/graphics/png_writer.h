// Screenshots: an image of palette indices written as a PNG file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace korvel {

// Writes width x height palette indices (row after row) to path as an
// indexed PNG whose colour i is palette entry i mod 32, each component x 4.
// Returns false, with a console line, when the file cannot be written.
bool write_png(const std::string& path, int width, int height, std::span<const uint8_t> pixels);

}  // namespace korvel
