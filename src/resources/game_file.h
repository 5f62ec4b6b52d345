// An open game file: read whole (directories, words.tok, object) or a
// stretch at a time (a resource inside a volume), from the disk or from the
// open game archive. read_whole_file is declared in resource_loader.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/file_read.h"

namespace korvel {

class game_file {
public:
    // Only regular files open: a folder named like a game file is not one.
    explicit game_file(const std::string& path);

    bool is_open() const { return file_ != nullptr || member_ != nullptr; }
    uint64_t size() const { return size_; }
    // Why the file cannot be opened or the last read failed ("missing", "is a
    // folder", ...), for messages; "" while all is well.
    const std::string& problem() const { return problem_; }
    // Reads up to count bytes at offset; out holds what was there. False when
    // the file is not open or the read fails.
    bool read_at(uint64_t offset, size_t count, std::vector<uint8_t>& out);

private:
    // In this order: opening the file fills in the other two.
    std::string problem_;
    uint64_t size_ = 0;
    file_handle file_;
    std::shared_ptr<const std::vector<uint8_t>> member_;  // a member of the game archive
};

// The whole of a game file, from the disk or the game archive: 0,
// STATUS_FILE or STATUS_NO_MEMORY with problem saying why.
int read_game_bytes(const std::string& path, std::vector<uint8_t>& out, std::string& problem);

}  // namespace korvel
