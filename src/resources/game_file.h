// Reading game files: whole (directories, words.tok, object) or a stretch of
// one (a resource inside a volume). read_whole_file is in resource_loader.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvel {

// The size of a regular file, or nothing when it cannot be opened.
std::optional<uint64_t> game_file_size(const std::string& path);

// Reads up to count bytes at offset into out (resized to what was read).
// False when the file cannot be opened or the read fails.
bool read_file_at(const std::string& path, uint64_t offset, size_t count, std::vector<uint8_t>& out);

}  // namespace korvel
