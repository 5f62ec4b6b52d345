/*
 * Loads a whole file, or standard input for the path "-", into a byte vector, giving a status and
 * a short reason on failure. read_file gets an open handle and the expected size from
 * open_for_reading, then reads in one go; standard input goes through read_stream piece by piece.
 */
#include "core/file_read.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include "core/file_system.h"
#include "core/status.h"

namespace korvel {

namespace {

constexpr size_t STREAM_PIECE = 8192;

// Reads what is left of a stream whose size is not known beforehand.
bool read_stream(std::FILE* file, std::vector<uint8_t>& out) {
    size_t got = 0;
    do {
        // Grows by a full piece, then trims to what arrived: 10000 bytes come as 8192 and 1808, so
        // the vector goes to 16384 and back to 10000. A short piece ends the loop, and ferror
        // tells an error from the end.
        out.resize(out.size() + STREAM_PIECE);
        got = std::fread(out.data() + out.size() - STREAM_PIECE, 1, STREAM_PIECE, file);
        out.resize(out.size() - STREAM_PIECE + got);
    } while (got == STREAM_PIECE);
    return !std::ferror(file);
}

}  // namespace

std::string read_problem(int error) { return std::string("cannot be read (") + std::strerror(error) + ")"; }

file_handle open_for_reading(const std::string& path, uint64_t& size, std::string& problem) {
    // Stays empty unless the open succeeds, so callers test the handle and then read problem.
    file_handle file(nullptr, std::fclose);
    size = 0;
    const file_info info = path.empty() ? file_info{} : file_status(path);
    if (info.kind == file_kind::missing)
        problem = info.error == ENOENT || path.empty() ? "missing" : read_problem(info.error);
    else if (info.kind == file_kind::folder) problem = "is a folder";
    else if (info.kind != file_kind::regular) problem = "is not a regular file";
    else {
        file.reset(open_stream(path, "rb"));
        if (file) size = info.size;
        else problem = read_problem(errno);
    }
    return file;
}

int read_file(const std::string& path, std::vector<uint8_t>& out, std::string& problem, uint64_t max_size) {
    out.clear();
    try {
        if (path == "-") {
            if (read_stream(stdin, out)) return STATUS_OK;
            problem = read_problem(errno);
            return STATUS_FILE;
        }
        uint64_t size = 0;
        const file_handle file = open_for_reading(path, size, problem);
        if (!file) return STATUS_FILE;
        // Tested before the resize, so an oversized file costs no allocation; one of exactly
        // max_size bytes passes.
        if (size > max_size) {
            problem = "is larger than " + std::to_string(max_size) + " bytes";
            return STATUS_FILE;
        }
        out.resize(size_t(size));
        const size_t got = std::fread(out.data(), 1, out.size(), file.get());
        if (std::ferror(file.get())) {
            problem = read_problem(errno);
            return STATUS_FILE;
        }
        // A file that shrank while it was read is taken as it now is.
        out.resize(got);
        return STATUS_OK;
    } catch (const std::bad_alloc&) {
        out = {};
        problem = "out of memory";
        return STATUS_NO_MEMORY;
    }
}

}  // namespace korvel
