#include "resources/game_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "resources/resource_loader.h"

namespace korvel {

namespace {

using file_handle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Opens a regular file for reading; folders and other special files count as
// not there, so a folder named like a game file never reads as an empty file.
file_handle open_regular(const std::string& path) {
    struct stat info {};
    if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {nullptr, std::fclose};
    return {std::fopen(path.c_str(), "rb"), std::fclose};
}

}  // namespace

std::optional<uint64_t> game_file_size(const std::string& path) {
    struct stat info {};
    if (!open_regular(path) || stat(path.c_str(), &info) != 0) return std::nullopt;
    return uint64_t(info.st_size);
}

bool read_file_at(const std::string& path, uint64_t offset, size_t count, std::vector<uint8_t>& out) {
    file_handle file = open_regular(path);
    if (!file || std::fseek(file.get(), long(offset), SEEK_SET) != 0) return false;
    out.assign(count, 0);
    const size_t got = std::fread(out.data(), 1, count, file.get());
    out.resize(got);
    return !std::ferror(file.get());
}

bool read_whole_file(const std::string& path, resource_buffer& out) {
    const auto size = game_file_size(path);
    if (!size || !read_file_at(path, 0, size_t(*size), out) || out.size() != *size) return false;
    out.resize(out.size() + RESOURCE_PADDING, 0);
    return true;
}

}  // namespace korvel
