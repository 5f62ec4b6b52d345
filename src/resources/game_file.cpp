/*
 * Reads game files from the disk or out of the open game archive, with archive_lookup on the path
 * deciding which. A game_file holds either a disk handle or a shared, already unpacked member, and
 * read_at serves stretches from the one it has. The whole-file readers copy everything into the
 * caller's buffer.
 */
#include "resources/game_file.h"

#include <algorithm>
#include <cerrno>
#include <new>

#include "core/status.h"
#include "resources/game_archive.h"
#include "resources/resource_loader.h"

namespace korvel {

namespace {

// A closed file handle, for a game file that is a member of the archive.
file_handle no_file() { return file_handle(nullptr, std::fclose); }

}  // namespace

game_file::game_file(const std::string& path) : file_(no_file()) {
    // Missing members and folders inside the archive also go to read_archive_member, which sets
    // the problem; the disk is not tried for them.
    if (archive_lookup(path) == archive_entry::none) {
        file_ = open_for_reading(path, size_, problem_);
    } else if (read_archive_member(path, member_, problem_) == STATUS_OK) {
        size_ = member_->size();
    }
}

bool game_file::read_at(uint64_t offset, size_t count, std::vector<uint8_t>& out) {
    out.clear();
    if (member_) {
        if (offset > size_) return false;
        const size_t start = size_t(offset);
        // Stops at the member's end: with 100 bytes, offset 90 and count 20, end is 90 + min(20,
        // 10) = 100.
        const size_t end = start + std::min(count, member_->size() - start);
        out.assign(member_->begin() + ptrdiff_t(start), member_->begin() + ptrdiff_t(end));
        return true;
    }
    if (!file_ || offset > size_ || std::fseek(file_.get(), long(offset), SEEK_SET) != 0) return false;
    out.resize(count);
    out.resize(std::fread(out.data(), 1, count, file_.get()));
    if (!std::ferror(file_.get())) return true;
    problem_ = read_problem(errno);
    return false;
}

int read_game_bytes(const std::string& path, std::vector<uint8_t>& out, std::string& problem) {
    if (archive_lookup(path) == archive_entry::none) return read_file(path, out, problem, GAME_FILE_MAX);
    std::shared_ptr<const std::vector<uint8_t>> member;
    out.clear();
    const int status = read_archive_member(path, member, problem);
    if (status != STATUS_OK) return status;
    try {
        out = *member;
    } catch (const std::bad_alloc&) {
        problem = "out of memory";
        return STATUS_NO_MEMORY;
    }
    return STATUS_OK;
}

int read_whole_file(const std::string& path, resource_buffer& out, std::string& problem) {
    const int status = read_game_bytes(path, out, problem);
    // The size handed back includes these zero bytes, so it exceeds the file's length.
    if (status == STATUS_OK) out.resize(out.size() + RESOURCE_PADDING, 0);
    return status;
}

}  // namespace korvel
