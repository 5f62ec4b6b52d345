// The Windows forms of the file calls: every path goes to the wide-character
// functions, so it keeps its blanks and its letters beyond ASCII.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <direct.h>

#include <cerrno>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/file_system.h"

namespace korvel {

namespace {

// The errno closest to a Windows error code.
int errno_of(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME: return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT: return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY: return ENOMEM;
        case ERROR_DIRECTORY:
        case ERROR_INVALID_NAME: return EINVAL;
        default: return EIO;
    }
}

int fail_with(DWORD error) {
    errno = errno_of(error);
    return -1;
}

// 100 ns steps from 1601 to 1970.
constexpr int64_t FILETIME_1970 = 116444736000000000LL;

int64_t unix_seconds(const FILETIME& time) {
    const int64_t steps = (int64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return (steps - FILETIME_1970) / 10000000;
}

}  // namespace

std::wstring wide_text(std::string_view text) {
    if (text.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
    return wide;
}

std::string utf8_text(std::wstring_view text) {
    if (text.empty()) return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::filesystem::path native_path(const std::string& path) { return std::filesystem::path(wide_text(path)); }

std::string path_text(const std::filesystem::path& path) { return utf8_text(path.native()); }

// A path rooted on the current drive ("\games", "/games") counts too: it
// names the same folder wherever the program is started on that drive.
bool is_absolute_path(std::string_view path) {
    if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return true;
    const bool drive = path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    return drive && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
}

size_t last_separator(std::string_view path) { return path.find_last_of("/\\"); }

void name_the_time_zone() {}

// The process's own environment, which SetEnvironmentVariable changes and
// started programs inherit (the C library keeps a copy of its own).
std::string environment_value(const char* name) {
    const std::wstring wide_name = wide_text(name);
    std::wstring value(64, L'\0');
    while (true) {
        const DWORD length = GetEnvironmentVariableW(wide_name.c_str(), value.data(), DWORD(value.size()));
        if (length == 0) return "";
        if (length < value.size()) {
            value.resize(length);
            return utf8_text(value);
        }
        value.resize(length);
    }
}

void use_plain_line_ends() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

std::vector<std::string> program_arguments(int, char**) {
    std::vector<std::string> words;
    int count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i) words.push_back(utf8_text(wide[i]));
        LocalFree(wide);
    }
    return words;
}

std::string program_path() {
    std::wstring path(MAX_PATH, L'\0');
    while (true) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0) return "";
        if (length < path.size()) {
            path.resize(length);
            return utf8_text(path);
        }
        path.resize(path.size() * 2);
    }
}

file_info file_status(const std::string& path, bool follow_links) {
    file_info result;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (path.empty() || !GetFileAttributesExW(wide_text(path).c_str(), GetFileExInfoStandard, &data)) {
        result.error = path.empty() ? ENOENT : errno_of(GetLastError());
        return result;
    }
    const DWORD attributes = data.dwFileAttributes;
    if (!follow_links && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) result.kind = file_kind::other;
    else if (attributes & FILE_ATTRIBUTE_DIRECTORY) result.kind = file_kind::folder;
    else if (attributes & FILE_ATTRIBUTE_DEVICE) result.kind = file_kind::other;
    else result.kind = file_kind::regular;
    result.size = (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    result.modified = unix_seconds(data.ftLastWriteTime);
    return result;
}

std::FILE* open_stream(const std::string& path, const char* mode) {
    return _wfopen(wide_text(path).c_str(), wide_text(mode).c_str());
}

// Windows has no FIFOs in its folders; devices and folders are told by
// their attributes before the open.
std::FILE* open_regular_file(const std::string& path, file_info& info) {
    info = file_status(path);
    if (info.kind != file_kind::regular) return nullptr;
    std::FILE* file = open_stream(path, "rb");
    if (!file) {
        info.kind = file_kind::missing;
        info.error = errno;
    }
    return file;
}

bool list_folder(const std::string& folder, const std::function<bool(const std::string&)>& visit) {
    WIN32_FIND_DATAW entry{};
    const std::string pattern = folder + (last_separator(folder) + 1 == folder.size() ? "*" : "\\*");
    const HANDLE search = FindFirstFileW(wide_text(pattern).c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return false;
    const std::unique_ptr<void, BOOL (*)(HANDLE)> closer(search, FindClose);
    do {
        if (visit(utf8_text(entry.cFileName))) return true;
    } while (FindNextFileW(search, &entry));
    return false;
}

int make_folder(const std::string& path, unsigned) { return _wmkdir(wide_text(path).c_str()) == 0 ? 0 : errno; }

int remove_file(const std::string& path) { return _wunlink(wide_text(path).c_str()) == 0 ? 0 : errno; }

// CREATE_NEW fails on any name that exists, a link or a dangling one too.
int create_exclusive(const std::string& path, unsigned) {
    return _wopen(wide_text(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
}

int open_existing_for_writing(const std::string& path) {
    const int fd = _wopen(wide_text(path).c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
    struct _stat64 info {};
    if (fd < 0 || (_fstat64(fd, &info) == 0 && (info.st_mode & _S_IFMT) != _S_IFREG)) return fd;
    _close(fd);
    errno = EEXIST;
    return -1;
}

long long write_some(int fd, const char* data, size_t size, int64_t offset) {
    const unsigned piece = unsigned(std::min<size_t>(size, INT_MAX));
    if (offset < 0) return _write(fd, data, piece);
    // No positioned write here: go there, write, and come back.
    const int64_t end = _lseeki64(fd, 0, SEEK_CUR);
    if (end < 0 || _lseeki64(fd, offset, SEEK_SET) < 0) return -1;
    const int written = _write(fd, data, piece);
    const int saved = errno;
    if (_lseeki64(fd, end, SEEK_SET) < 0) return -1;
    errno = saved;
    return written;
}

int sync_file(int fd) { return _commit(fd); }

int close_file(int fd) { return _close(fd); }

// Write-through: the rename is on the disk when the call returns, as the
// data before it is.
int replace_file(const std::string& from, const std::string& to) {
    if (MoveFileExW(wide_text(from).c_str(), wide_text(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    const DWORD error = GetLastError();
    // Windows refuses a folder in the way as access denied; say what it is.
    if (file_status(to, false).kind == file_kind::folder) {
        errno = EISDIR;
        return -1;
    }
    return fail_with(error);
}

}  // namespace korvel
