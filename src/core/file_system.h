// The operating system's file calls, behind one set of functions. Paths are
// UTF-8 strings everywhere in Korvel; on Windows these functions hand them
// to the system as wide characters, so folders with blanks and letters
// beyond ASCII work there too. Failures come back as errno values.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// The path as the standard library's file classes take it, and back.
std::filesystem::path native_path(const std::string& path);
std::string path_text(const std::filesystem::path& path);

// Whether the path starts at a root ("/..." ; on Windows also "C:\...",
// "C:/..." and "\\server\..."), not at the current folder.
bool is_absolute_path(std::string_view path);

// Where the last folder separator of the path is ('/', and on Windows '\'
// too), or npos.
size_t last_separator(std::string_view path);

// The system's folder separator.
#ifdef _WIN32
inline constexpr char PATH_SEPARATOR = '\\';
#else
inline constexpr char PATH_SEPARATOR = '/';
#endif

// NAME inside FOLDER: one separator between them, none added when FOLDER
// ends in one, NAME alone when FOLDER is empty. The separator is the one
// FOLDER already uses, else the system's, so a path never mixes the two
// (Windows takes both; a folder written with '/' there keeps it).
inline std::string join_path(std::string_view folder, std::string_view name) {
    std::string path(folder);
    const size_t last = last_separator(path);
    if (!path.empty() && last + 1 != path.size()) path += last == std::string::npos ? PATH_SEPARATOR : path[last];
    return path.append(name);
}

// The environment variable's value, "" when it is not set.
std::string environment_value(const char* name);

// Names the local time zone in TZ when it is unset. glibc looks at
// /etc/localtime again at every time conversion while TZ is unset, and
// libzip converts the date of each member as it reads a zip's directory: a
// stat for each member, a fifth of a second for 100,000. The same zone,
// named, is read once. Windows' C library has no such cost.
void name_the_time_zone();

// Standard output and error as plain bytes: on Windows their text mode
// would turn each line end into a carriage return and a line feed.
void use_plain_line_ends();

// The program's arguments in UTF-8, its name first. Windows gives main its
// arguments in the local code page, which cannot hold every letter of a
// path: there the wide command line is split by the system's own rules
// (quotes keep blanks) and converted instead.
std::vector<std::string> program_arguments(int argc, char** argv);

// The running program's own file, "" when it cannot be told.
std::string program_path();

enum class file_kind { missing, regular, folder, other };

struct file_info {
    file_kind kind = file_kind::missing;
    uint64_t size = 0;
    int64_t modified = 0;  // seconds since 1970
    int error = 0;         // errno when the path could not be looked at (ENOENT for missing)
};

// What is at the path. Without follow_links a symbolic link is `other`.
file_info file_status(const std::string& path, bool follow_links = true);

// fopen for the path.
std::FILE* open_stream(const std::string& path, const char* mode);

// Opens the path for reading when it is a regular file, and says what it
// is. The open never waits (a FIFO with no writer, a device), and on Linux
// the kind comes from the opened file itself, so nothing swapped in after a
// look at the path is read. Null for anything else, with info.kind (and
// info.error when it could not be opened) saying why.
std::FILE* open_regular_file(const std::string& path, file_info& info);

// Calls visit with each entry name of the folder ("." and ".." included),
// in the order the file system gives them, until visit returns true.
// Returns what the last visit returned, false when the folder cannot be read.
bool list_folder(const std::string& folder, const std::function<bool(const std::string&)>& visit);

// 0, or the errno (EEXIST when something is already there).
int make_folder(const std::string& path, unsigned mode);
int remove_file(const std::string& path);

// Descriptors of files being written. Each returns -1 with errno set on
// failure.
// Creates the path, failing (EEXIST) when anything is there, a symbolic
// link included, which is never followed.
int create_exclusive(const std::string& path, unsigned mode);
// Opens what already stands at the path (a device, a pipe) for writing,
// neither creating nor emptying it; a plain file there is refused (EEXIST):
// plain files are only ever replaced whole.
int open_existing_for_writing(const std::string& path);
// Writes at most size bytes at the end (offset -1) or at offset, without
// moving where the next write at the end goes. The bytes written, or -1.
long long write_some(int fd, const char* data, size_t size, int64_t offset);
// Puts what was written on the disk.
int sync_file(int fd);
int close_file(int fd);
// Renames from over to, replacing a file there, in one step: 0 or -1.
int replace_file(const std::string& from, const std::string& to);

#ifdef _WIN32
// UTF-8 and the wide characters of the Windows calls, both ways.
std::wstring wide_text(std::string_view text);
std::string utf8_text(std::wstring_view text);
#endif

}  // namespace korvel
