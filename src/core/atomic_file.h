// Output files written whole or not at all. The data goes to a new
// temporary file beside the target, created exclusively so nothing already
// at that name (a stale file, a planted symbolic link) is ever followed or
// reused; every write and the close are checked, and only a complete file
// is renamed over the target. On any failure the temporary file is removed
// and the target is left as it was.
//
// A symbolic link at the target is replaced by the new file like a plain
// file: what it points to is never opened. A target that is a device (such
// as /dev/full, or /dev/stdout through its link) or a pipe cannot be
// replaced by a rename without destroying what the name stands for, so it
// is opened in place, never created nor emptied, and written with the same
// checks; a failure there may leave part of the data behind, but is still
// reported. A folder fails to open. No plain file is ever written in place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvel {

struct file_options {
    unsigned mode = 0644;  // of a new file, before the umask
    bool sync = false;     // on disk before the rename (settings, saved games)
};

class atomic_file {
public:
    atomic_file() = default;
    ~atomic_file();  // an unfinished file is discarded
    atomic_file(const atomic_file&) = delete;
    atomic_file& operator=(const atomic_file&) = delete;

    // Starts the file that commit() puts at path.
    bool open(const std::string& path, file_options options = {});
    // Puts a new empty file at path at once, for data that must be readable
    // while it grows (the console log): what stood at the name (a plain
    // file, a link) is removed first, never opened or emptied; a device or
    // a pipe is opened as open() does.
    bool open_in_place(const std::string& path, unsigned mode = 0644);
    // Appends the bytes. Once a write has failed every later call fails.
    bool write(std::string_view bytes);
    // Overwrites bytes already written, from offset (a header's sizes).
    bool write_at(uint64_t offset, std::string_view bytes);
    // Completes the file; false, with nothing left of it, when it cannot be.
    bool commit();
    // Drops an unfinished file; one opened in place keeps what it holds.
    void discard();

    bool is_open() const { return fd >= 0; }
    // "PATH: cannot be written: REASON" for the first failure, else "".
    const std::string& error() const { return failure; }

private:
    bool fail(int error_number);
    bool fail_with(const std::string& reason);
    bool write_all(std::string_view bytes, int64_t offset);
    void close_fd();

    int fd = -1;
    std::string target;
    std::string temporary;  // "" when the target itself is open
    file_options options;
    std::string failure;
};

// Writes the bytes as the whole of path; false with error set on failure.
bool write_file_atomically(const std::string& path, std::string_view bytes, file_options options,
                           std::string& error);

// Removes the temporary files of path that a killed run left behind: the
// names open() makes, last changed more than min_age_seconds ago (a younger
// one may belong to another run writing the same file at this moment).
// Returns how many went.
int remove_stale_temporaries(const std::string& path, int min_age_seconds);

}  // namespace korvel
