/*
 * Carries out the file calls with POSIX system calls, passing each path on as the bytes it holds.
 * Failures reach the caller through errno, either left set behind a -1 or null result or copied
 * into a returned value. Where the kind of an opened file matters, it is read from the descriptor
 * with fstat, so the answer belongs to the file that was opened even if the path changes
 * meanwhile.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <dirent.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "core/file_system.h"

namespace korvel {

std::filesystem::path native_path(const std::string& path) { return path; }

std::string path_text(const std::filesystem::path& path) { return path.string(); }

bool is_absolute_path(std::string_view path) { return !path.empty() && path[0] == '/'; }

size_t last_separator(std::string_view path) { return path.rfind('/'); }

std::string environment_value(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

void name_the_time_zone() {
    // An empty TZ counts as set and stays. The leading colon makes glibc take the rest as a file
    // name.
    if (!std::getenv("TZ")) setenv("TZ", ":/etc/localtime", 0);
}

void use_plain_line_ends() {}

std::vector<std::string> program_arguments(int argc, char** argv) { return {argv, argv + argc}; }

std::string program_path() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? "" : program.string();
}

file_info file_status(const std::string& path, bool follow_links) {
    struct stat info {};
    file_info result;
    // On any failure the kind stays missing, so only the error tells an absent file (ENOENT) from
    // an unreachable one (EACCES).
    if ((follow_links ? stat(path.c_str(), &info) : lstat(path.c_str(), &info)) != 0) {
        result.error = errno;
        return result;
    }
    result.kind = S_ISREG(info.st_mode) ? file_kind::regular : S_ISDIR(info.st_mode) ? file_kind::folder
                                                                                     : file_kind::other;
    result.size = uint64_t(info.st_size);
    result.modified = int64_t(info.st_mtime);
    return result;
}

std::FILE* open_stream(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

std::FILE* open_regular_file(const std::string& path, file_info& info) {
    info = {};
    // O_NOCTTY keeps a terminal at the path from becoming the program's controlling one.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        info.error = errno;
        return nullptr;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        info.error = errno;
        close(fd);
        return nullptr;
    }
    info.kind = S_ISREG(status.st_mode) ? file_kind::regular : S_ISDIR(status.st_mode) ? file_kind::folder
                                                                                       : file_kind::other;
    info.size = uint64_t(status.st_size);
    info.modified = int64_t(status.st_mtime);
    // Reads of a regular file wait for the disk as they always have.
    const int flags = fcntl(fd, F_GETFL);
    // On success the stream owns the descriptor and fclose closes it; otherwise it is closed
    // below.
    std::FILE* file = info.kind == file_kind::regular && flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0
                          ? fdopen(fd, "rb")
                          : nullptr;
    if (!file) {
        // A regular file without a stream means one of the calls above failed; errno is saved
        // before close can change it.
        if (info.kind == file_kind::regular) {
            info.kind = file_kind::missing;
            info.error = errno;
        }
        close(fd);
    }
    return file;
}

bool list_folder(const std::string& folder, const std::function<bool(const std::string&)>& visit) {
    std::unique_ptr<DIR, int (*)(DIR*)> handle(opendir(folder.c_str()), closedir);
    if (!handle) return false;
    // readdir gives null at the end and on an error alike, so both end in false.
    while (const dirent* entry = readdir(handle.get())) {
        if (visit(entry->d_name)) return true;
    }
    return false;
}

int make_folder(const std::string& path, unsigned mode) { return mkdir(path.c_str(), mode_t(mode)) == 0 ? 0 : errno; }

int remove_file(const std::string& path) { return unlink(path.c_str()) == 0 ? 0 : errno; }

int create_exclusive(const std::string& path, unsigned mode) {
    // The process's umask still takes bits away from mode.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode_t(mode));
}

int open_existing_for_writing(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    struct stat info {};
    // A failed fstat is refused like a plain file, since the kind is then unknown.
    if (fd < 0 || (fstat(fd, &info) == 0 && !S_ISREG(info.st_mode))) return fd;
    // A plain file put there since the caller looked: it gets a new file
    // by rename, never bytes written over its own.
    ::close(fd);
    // Set after the close, which could overwrite it.
    errno = EEXIST;
    return -1;
}

long long write_some(int fd, const char* data, size_t size, int64_t offset) {
    // Either call may write fewer bytes than asked, so the caller has to go on from the count
    // returned.
    return offset < 0 ? ::write(fd, data, size) : ::pwrite(fd, data, size, off_t(offset));
}

int sync_file(int fd) { return fsync(fd); }

int close_file(int fd) { return ::close(fd); }

// rename works only within one file system; across two it fails with EXDEV.
int replace_file(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()); }

}  // namespace korvel
