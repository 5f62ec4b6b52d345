#include "resources/game_file.h"

#include <sys/stat.h>

#include "resources/resource_loader.h"

namespace korvel {

game_file::game_file(const std::string& path) : file_(nullptr, std::fclose) {
    struct stat info {};
    if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    file_.reset(std::fopen(path.c_str(), "rb"));
    size_ = uint64_t(info.st_size);
}

bool game_file::read_at(uint64_t offset, size_t count, std::vector<uint8_t>& out) {
    out.clear();
    if (!file_ || offset > size_ || std::fseek(file_.get(), long(offset), SEEK_SET) != 0) return false;
    out.resize(count);
    out.resize(std::fread(out.data(), 1, count, file_.get()));
    return !std::ferror(file_.get());
}

bool read_whole_file(const std::string& path, resource_buffer& out) {
    game_file file(path);
    if (!file.read_at(0, size_t(file.size()), out) || out.size() != file.size()) return false;
    out.resize(out.size() + RESOURCE_PADDING, 0);
    return true;
}

}  // namespace korvel
