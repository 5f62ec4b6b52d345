#include "core/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <utility>

#include "core/file_system.h"

namespace korvel {

namespace {

// Tries with fresh names when one is taken; only a folder full of our own
// leftovers, or someone racing us on purpose, runs out of them.
constexpr int NAME_ATTEMPTS = 32;
constexpr int NAME_RANDOM_CHARS = 8;
// Keeps ".NAME.XXXXXXXX" within the 255 bytes a file name may have.
constexpr size_t NAME_KEPT = 200;

// ".NAME.XXXXXXXX" in the target's folder, so the rename stays on one file
// system, and hidden, so a half-written file does not look like an output.
constexpr char NAME_LETTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// The folder part of path ("" or ending in '/') and the ".NAME." that
// starts the names of its temporary files.
std::pair<std::string, std::string> temporary_stem(const std::string& path) {
    const size_t slash = last_separator(path);
    const size_t name_at = slash == std::string::npos ? 0 : slash + 1;
    std::string stem = ".";
    stem.append(path, name_at, NAME_KEPT).push_back('.');
    return {path.substr(0, name_at), stem};
}

std::string temporary_name(const std::string& path) {
    const auto [folder, stem] = temporary_stem(path);
    std::string name = folder + stem;
    std::random_device random;
    for (int i = 0; i < NAME_RANDOM_CHARS; ++i) name += NAME_LETTERS[random() % (sizeof NAME_LETTERS - 1)];
    return name;
}

bool is_temporary_of(const std::string& name, const std::string& stem) {
    if (name.size() != stem.size() + NAME_RANDOM_CHARS || name.compare(0, stem.size(), stem) != 0) return false;
    return name.find_first_not_of(NAME_LETTERS, stem.size()) == std::string::npos;
}

// Whether a new file is renamed over the name: nothing is there, a plain
// file, or a symbolic link (the link itself goes; what it points to is never
// opened) unless it leads to a device or a pipe (/dev/stdout is a link),
// which can only be written in place. A folder fails in place.
bool is_replaceable(const std::string& path) {
    const file_kind kind = file_status(path, false).kind;
    if (kind == file_kind::missing || kind == file_kind::regular) return true;
    if (kind != file_kind::other) return false;
    const file_kind followed = file_status(path, true).kind;
    return followed == file_kind::missing || followed == file_kind::regular || followed == file_kind::folder;
}

// A folder that exists yet takes no new file (/proc, /sys) reports ENOENT
// for the file being created, which would read as if the folder were gone.
std::string creation_problem(const std::string& path, int error) {
    const std::string folder = temporary_stem(path).first;
    if (error == ENOENT && file_status(folder.empty() ? "." : folder).kind == file_kind::folder)
        return "no new file can be made in " + (folder.empty() ? std::string(".") : folder);
    return std::strerror(error);
}

}  // namespace

int remove_stale_temporaries(const std::string& path, int min_age_seconds) {
    const auto parts = temporary_stem(path);
    const std::string& folder = parts.first;  // named, for the lambda below
    const std::string& stem = parts.second;
    const int64_t now = std::time(nullptr);
    int removed = 0;
    list_folder(folder.empty() ? "." : folder, [&](const std::string& name) {
        if (!is_temporary_of(name, stem)) return false;
        const std::string full = folder + name;
        // Plain files only: a link or anything else at such a name is not ours.
        const file_info info = file_status(full, false);
        if (info.kind != file_kind::regular || now - info.modified <= min_age_seconds) return false;
        if (remove_file(full) == 0) ++removed;
        return false;
    });
    return removed;
}

atomic_file::~atomic_file() { discard(); }

bool atomic_file::open(const std::string& path, file_options chosen) {
    discard();
    failure.clear();
    target = path;
    options = chosen;
    if (!is_replaceable(path)) {
        fd = open_existing_for_writing(path);
        return fd >= 0 || fail(errno);
    }
    for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
        const std::string name = temporary_name(path);
        fd = create_exclusive(name, options.mode);
        if (fd >= 0) {
            temporary = name;
            return true;
        }
        if (errno != EEXIST) break;
    }
    return fail_with(creation_problem(path, errno));
}

// The old file (or link) goes first and a new one is created exclusively at
// the name: a link planted in between makes the creation fail, never
// followed. Renaming an open file over the name would do the same in one
// step, but Windows does not rename a file that is open.
bool atomic_file::open_in_place(const std::string& path, unsigned mode) {
    discard();
    failure.clear();
    target = path;
    options = file_options{mode, false};
    if (!is_replaceable(path)) {
        fd = open_existing_for_writing(path);
        return fd >= 0 || fail(errno);
    }
    for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
        if (file_status(path, false).kind != file_kind::missing && remove_file(path) != 0 && errno != ENOENT)
            return fail(errno);
        fd = create_exclusive(path, mode);
        if (fd >= 0) return true;
        if (errno != EEXIST) break;
    }
    return fail_with(creation_problem(path, errno));
}

bool atomic_file::write(std::string_view bytes) { return write_all(bytes, -1); }

bool atomic_file::write_at(uint64_t offset, std::string_view bytes) { return write_all(bytes, int64_t(offset)); }

// Short writes go on where they stopped; a write that makes no progress is
// a failure, so a full disk cannot loop forever.
bool atomic_file::write_all(std::string_view bytes, int64_t offset) {
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const char* from = bytes.data() + done;
        const size_t left = bytes.size() - done;
        const long long n = write_some(fd, from, left, offset < 0 ? -1 : offset + int64_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail(n < 0 ? errno : EIO);
        done += size_t(n);
    }
    return true;
}

// The close reports errors a write did not (delayed allocation, network
// file systems), so it counts as much as the writes.
bool atomic_file::commit() {
    if (fd < 0) return false;
    if (!temporary.empty() && options.sync && sync_file(fd) != 0) return fail(errno);
    const int closed = close_file(fd);
    fd = -1;
    if (closed != 0) return fail(errno);
    if (temporary.empty()) return true;
    if (replace_file(temporary, target) != 0) return fail(errno);
    temporary.clear();
    return true;
}

void atomic_file::discard() {
    close_fd();
    if (!temporary.empty()) remove_file(temporary);
    temporary.clear();
}

bool atomic_file::fail(int error_number) { return fail_with(std::strerror(error_number)); }

bool atomic_file::fail_with(const std::string& reason) {
    if (failure.empty()) failure = target + ": cannot be written: " + reason;
    discard();
    return false;
}

void atomic_file::close_fd() {
    if (fd >= 0) close_file(fd);
    fd = -1;
}

bool write_file_atomically(const std::string& path, std::string_view bytes, file_options options,
                           std::string& error) {
    atomic_file file;
    const bool written = file.open(path, options) && file.write(bytes) && file.commit();
    error = file.error();
    return written;
}

}  // namespace korvel
