/*
 * Checks reading a file into bytes: contents, size limit, and the words given for each kind of
 * unusable file. read_file returns a status and open_for_reading a null pointer on failure, but
 * both must describe the same problem alike.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "core/file_read.h"
#include "core/status.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

TEST(FileRead, ReadsAWholeFile) {
    test::temp_dir dir;
    // The explicit length of 4 keeps the zero byte and the 'c' after it; without it the string
    // would end at "ab".
    const std::string path = dir.write("words.tok", std::string("ab\0c", 4));
    std::vector<uint8_t> bytes;
    std::string problem;
    ASSERT_EQ(read_file(path, bytes, problem), STATUS_OK) << problem;
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'a', 'b', 0, 'c'}));
    EXPECT_EQ(problem, "");
}

// A file up to the limit is read; one byte more is refused unread.
TEST(FileRead, RefusesAFileLongerThanTheLimit) {
    test::temp_dir dir;
    const std::string path = dir.write("big", "12345");
    std::vector<uint8_t> bytes;
    std::string problem;
    EXPECT_EQ(read_file(path, bytes, problem, 5), STATUS_OK) << problem;
    EXPECT_EQ(bytes.size(), 5u);
    // The vector still holds the five bytes of the read before, so the empty check below shows
    // that a refusal clears old contents.
    EXPECT_EQ(read_file(path, bytes, problem, 4), STATUS_FILE);
    EXPECT_EQ(problem, "is larger than 4 bytes");
    EXPECT_TRUE(bytes.empty());
}

// Every way a file can be unusable is told in words.
TEST(FileRead, SaysWhyAFileCannotBeRead) {
    test::temp_dir dir;
    const std::string locked = dir.write("locked", "x");
    chmod(locked.c_str(), 0);
    const std::string loop = dir.file("loop");
    // The link points to its own name, so following it never ends and the system reports too many
    // levels.
    std::filesystem::create_symlink("loop", loop);
    const std::string fifo = dir.file("fifo");
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so it has to be
    // refused without waiting.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* problem;
    } cases[] = {
        {"", "missing"},
        {dir.file("absent"), "missing"},
        {dir.str(), "is a folder"},
        {fifo, "is not a regular file"},
        {loop, "cannot be read (Too many levels of symbolic links)"},
        {locked, "cannot be read (Permission denied)"},
    };
    for (const auto& c : cases) {
        // A file's permissions do not stop root.
        if (c.path == locked && geteuid() == 0) continue;
        std::vector<uint8_t> bytes;
        std::string problem;
        EXPECT_EQ(read_file(c.path, bytes, problem), STATUS_FILE) << c.path;
        EXPECT_EQ(problem, c.problem) << c.path;
        EXPECT_TRUE(bytes.empty()) << c.path;
        uint64_t size = 1;
        // Emptied so that the text compared next comes from open_for_reading and not from
        // read_file above.
        problem.clear();
        EXPECT_EQ(open_for_reading(c.path, size, problem), nullptr) << c.path;
        EXPECT_EQ(problem, c.problem) << c.path;
    }
}

}  // namespace
}  // namespace korvel
