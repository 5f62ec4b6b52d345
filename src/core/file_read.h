// Opening and reading whole files, with the reason in words when it fails,
// so every message about an unusable file says the same thing the same way.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace korvel {

using file_handle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Opens a regular file for reading and tells its size. On failure the handle
// is empty and problem says why: "missing" (also for an empty path), "is a
// folder", "is not a regular file" or "cannot be read (REASON)".
file_handle open_for_reading(const std::string& path, uint64_t& size, std::string& problem);

// "cannot be read (REASON)" for the errno of a failed call.
std::string read_problem(int error);

// Reads a whole file ("-" is standard input). Returns 0, STATUS_FILE or
// STATUS_NO_MEMORY ("out of memory"), with problem saying why. A regular
// file longer than max_size is not read ("is larger than N bytes").
int read_file(const std::string& path, std::vector<uint8_t>& out, std::string& problem,
              uint64_t max_size = UINT64_MAX);

// read_file for a text file, split into its lines (without the '\n'; a
// last line without one counts too).
int read_lines(const std::string& path, std::vector<std::string>& lines, std::string& problem, uint64_t max_size);

}  // namespace korvel
