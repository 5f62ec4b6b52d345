#include "resources/game_file.h"

#include <cerrno>

#include "core/status.h"
#include "resources/resource_loader.h"

namespace korvel {

game_file::game_file(const std::string& path) : file_(open_for_reading(path, size_, problem_)) {}

bool game_file::read_at(uint64_t offset, size_t count, std::vector<uint8_t>& out) {
    out.clear();
    if (!file_ || offset > size_ || std::fseek(file_.get(), long(offset), SEEK_SET) != 0) return false;
    out.resize(count);
    out.resize(std::fread(out.data(), 1, count, file_.get()));
    if (!std::ferror(file_.get())) return true;
    problem_ = read_problem(errno);
    return false;
}

int read_whole_file(const std::string& path, resource_buffer& out, std::string& problem) {
    const int status = read_file(path, out, problem);
    if (status == STATUS_OK) out.resize(out.size() + RESOURCE_PADDING, 0);
    return status;
}

}  // namespace korvel
