/*
 * Reads whole files into memory and gives each failure as a status or empty handle plus a phrase
 * without the file's name. A named file is opened first, so its size can be held against the limit
 * before the buffer is allocated; standard input has no size known beforehand and is read in
 * pieces, with the limit checked on the way. Splitting into lines works on the bytes of a finished
 * read, so both copies are in memory for a while.
 */
#include "core/file_read.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include "core/file_system.h"
#include "core/status.h"

namespace korvel {

namespace {

constexpr size_t STREAM_PIECE = 8192;

std::string too_large(uint64_t max_size) { return "is larger than " + std::to_string(max_size) + " bytes"; }

// Reads what is left of a stream whose size is not known beforehand, up to
// max_size bytes: 0, or STATUS_FILE with problem saying why.
int read_stream(std::FILE* file, std::vector<uint8_t>& out, std::string& problem, uint64_t max_size) {
    size_t got = 0;
    do {
        // Tested before each growth, so an endless stream gets at most one piece past the limit:
        // with 10000 allowed, 8192 bytes pass and 16384 stop it.
        if (out.size() > max_size) {
            problem = too_large(max_size);
            return STATUS_FILE;
        }
        out.resize(out.size() + STREAM_PIECE);
        got = std::fread(out.data() + out.size() - STREAM_PIECE, 1, STREAM_PIECE, file);
        // Trims the unused part of the piece. A short count means the end or an error, and ends
        // the loop.
        out.resize(out.size() - STREAM_PIECE + got);
    } while (got == STREAM_PIECE);
    // Catches an excess that came with the last, short piece, which the loop's own check never
    // sees.
    if (out.size() > max_size) {
        problem = too_large(max_size);
        return STATUS_FILE;
    }
    if (!std::ferror(file)) return STATUS_OK;
    problem = read_problem(errno);
    return STATUS_FILE;
}

}  // namespace

std::string read_problem(int error) { return std::string("cannot be read (") + std::strerror(error) + ")"; }

file_handle open_for_reading(const std::string& path, uint64_t& size, std::string& problem) {
    file_info info;
    file_handle file(path.empty() ? nullptr : open_regular_file(path, info), std::fclose);
    size = file ? info.size : 0;
    if (file) return file;
    if (info.kind == file_kind::missing)
        problem = info.error == ENOENT || path.empty() ? "missing" : read_problem(info.error);
    else if (info.kind == file_kind::folder) problem = "is a folder";
    else problem = "is not a regular file";
    return file;
}

int read_file(const std::string& path, std::vector<uint8_t>& out, std::string& problem, uint64_t max_size) {
    out.clear();
    try {
        if (path == "-") return read_stream(stdin, out, problem, max_size);
        uint64_t size = 0;
        const file_handle file = open_for_reading(path, size, problem);
        if (!file) return STATUS_FILE;
        if (size > max_size) {
            problem = too_large(max_size);
            return STATUS_FILE;
        }
        out.resize(size_t(size));
        // Asks for no more than the size found at opening, so bytes added to the file since then
        // are left out.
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

int read_lines(const std::string& path, std::vector<std::string>& lines, std::string& problem, uint64_t max_size) {
    lines.clear();
    std::vector<uint8_t> bytes;
    const int status = read_file(path, bytes, problem, max_size);
    if (status != STATUS_OK) return status;
    try {
        for (auto start = bytes.begin(); start != bytes.end();) {
            const auto end = std::find(start, bytes.end(), uint8_t('\n'));
            lines.emplace_back(start, end);
            // A final newline starts no further line: "a\nb\n" and "a\nb" both give two lines, and
            // an empty file gives none. A '\r' before the newline stays in the line.
            start = end == bytes.end() ? end : end + 1;
        }
    } catch (const std::bad_alloc&) {
        lines = {};
        problem = "out of memory";
        return STATUS_NO_MEMORY;
    }
    return STATUS_OK;
}

}  // namespace korvel
