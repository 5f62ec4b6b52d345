// Reads a PNG back for tests: one RGB triple a pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvel::test {

// Empty when the file cannot be read.
std::vector<uint8_t> read_rgb(const std::string& path, int& width, int& height);

}  // namespace korvel::test
