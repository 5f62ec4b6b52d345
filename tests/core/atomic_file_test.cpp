/*
 * Writes real files into a temporary folder through the whole-file call, the streamed atomic_file,
 * the exclusive open and the sweep of old temporaries, then looks at what is left on disk. Most
 * tests compare the target's contents and also the full list of names in the folder, so a
 * temporary left behind fails them just as wrong contents do. A streamed write goes open, write,
 * commit: the target keeps its old contents until the commit, and a file destroyed without one is
 * dropped. A file opened in place differs, as its bytes can be read at the path before the commit.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "core/atomic_file.h"
#include "core/file_system.h"
#include "support/file_size_limit.h"
#include "support/run_korvel.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

// Keeps the nine permission bits alone, so the result compares directly with a mode such as 0644.
// A failed stat gives 0, which is neither of the modes asked for here.
unsigned permissions_of(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? unsigned(info.st_mode & 0777) : 0;
}

unsigned current_umask() {
    // The mask can be read only by setting it, so it is set to 0 and put back at once; without the
    // second call, files made later in the process would get no mask.
    const mode_t mask = umask(0);
    umask(mask);
    return unsigned(mask);
}

// The system's part of the message comes from strerror, so the expected text follows the C
// library's wording for the error number.
std::string cannot_write(const std::string& path, int error_number) {
    return path + ": cannot be written: " + std::strerror(error_number);
}

class AtomicFile : public testing::Test {
protected:
    std::string existing(const std::string& name, const std::string& contents) const {
        return dir.write(name, contents);
    }
    // GoogleTest builds a new fixture for each test, so the names compared at the end are those
    // this one test made.
    test::temp_dir dir;
};

TEST_F(AtomicFile, ReplacesTheTargetWholeWithTheModeAsked) {
    for (const unsigned mode : {0644u, 0600u}) {
        SCOPED_TRACE(mode);
        const std::string path = existing("out.json", "the old contents, longer than the new");
        std::string error;
        ASSERT_TRUE(write_file_atomically(path, "new", {mode, mode == 0600u}, error)) << error;
        EXPECT_EQ(error, "");
        EXPECT_EQ(test::read_file(path), "new");
        // The umask takes bits off the mode asked for: with a mask of 022, 0644 stays 0644, and
        // with 077 it becomes 0600.
        EXPECT_EQ(permissions_of(path), mode & ~current_umask());
        EXPECT_EQ(test::names_in(dir.path()), std::set<std::string>{"out.json"});
    }
}

TEST_F(AtomicFile, AFailureNamesTheFileAndLeavesNothingBehind) {
    struct failure_case {
        const char* what;
        std::string path;
        int error_number;
    };
    fs::create_directory(dir.path() / "folder");
    // Building this list also creates the file "plain", so "folder" and "plain" both exist before
    // the first write and are the two names expected after each case.
    const failure_case cases[] = {
        {"missing folder", dir.file("missing/out.png"), ENOENT},
        {"a folder", dir.file("folder"), EISDIR},
        {"a file as the folder", existing("plain", "x") + "/out.png", ENOTDIR},
        {"full device", "/dev/full", ENOSPC},
    };
    for (const failure_case& c : cases) {
        SCOPED_TRACE(c.what);
        // On Linux /dev/full answers a write with ENOSPC, which gives a full disk without filling
        // one. Where it is not there, the case counts as a failure instead of being skipped
        // unseen.
        if (c.path == "/dev/full" && !test::full_device_present()) {
            ADD_FAILURE() << "/dev/full is not the full device here";
            continue;
        }
        std::string error;
        EXPECT_FALSE(write_file_atomically(c.path, "some bytes", {}, error));
        EXPECT_EQ(error, cannot_write(c.path, c.error_number));
        EXPECT_EQ(test::names_in(dir.path()), (std::set<std::string>{"folder", "plain"}));
        // The case that names the folder itself could leave something inside it, which the list of
        // names above would not show.
        EXPECT_TRUE(fs::is_empty(dir.path() / "folder"));
    }
}

TEST_F(AtomicFile, AFullDiskKeepsTheOldFileAndRemovesTheNewOne) {
    const std::string path = existing("state.json", "old");
    const std::string big(64 * 1024, 'x');
    std::string error;
    // Declared outside the block so that the result outlives the size limit.
    bool written = true;
    {
        // 64 KiB against a limit of 4096 bytes makes the write fail with EFBIG. The inner block
        // ends the limit before the checks below run.
        const test::file_size_limit limit(4096);
        written = write_file_atomically(path, big, {}, error);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(error, cannot_write(path, EFBIG));
    EXPECT_EQ(test::read_file(path), "old");
    EXPECT_EQ(test::names_in(dir.path()), std::set<std::string>{"state.json"});
}

TEST_F(AtomicFile, AFailedRenameRemovesTheTemporaryFile) {
    const std::string path = dir.file("settings");
    atomic_file file;
    ASSERT_TRUE(file.open(path, {0600, true}));
    ASSERT_TRUE(file.write("LastFolder=/x\n"));
    // Something else takes the name before the file is complete.
    fs::create_directories(dir.path() / "settings" / "inside");
    // A plain file cannot be renamed over a folder, so the failure appears here, after open and
    // write have both succeeded.
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(file.error(), cannot_write(path, EISDIR));
    EXPECT_EQ(test::names_in(dir.path()), std::set<std::string>{"settings"});
}

TEST_F(AtomicFile, AnUnfinishedFileIsDroppedAndTheTargetKept) {
    const std::string path = existing("out.wav", "old");
    {
        // The inner block destroys the file without a commit, so the checks below see what the
        // destructor leaves.
        atomic_file file;
        ASSERT_TRUE(file.open(path));
        ASSERT_TRUE(file.write("half of a file"));
    }
    EXPECT_EQ(test::read_file(path), "old");
    EXPECT_EQ(test::names_in(dir.path()), std::set<std::string>{"out.wav"});
}

TEST_F(AtomicFile, WritesAtAnOffsetPatchWhatWasWritten) {
    const std::string path = dir.file("out.wav");
    atomic_file file;
    ASSERT_TRUE(file.open(path));
    ASSERT_TRUE(file.write("RIFF....WAVE"));
    ASSERT_TRUE(file.write("data"));
    // Offset 4 is the first of the four dots, so "RIFF....WAVE" becomes "RIFF1234WAVE". The patch
    // overwrites and does not insert: the total stays at 16 bytes, with "data" still at the end.
    ASSERT_TRUE(file.write_at(4, "1234"));
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(test::read_file(path), "RIFF1234WAVEdata");
}

TEST_F(AtomicFile, TheExclusiveOpenFollowsNothingAlreadyThere) {
    const std::string victim = existing("victim", "keep me");
    const std::string link = dir.file(".out.json.planted");
    fs::create_symlink(victim, link);
    const std::string stale = existing(".out.json.stale", "stale");
    for (const std::string& taken : {link, stale}) {
        SCOPED_TRACE(taken);
        // Cleared so that EEXIST can come only from the call below and not from an earlier one.
        errno = 0;
        EXPECT_EQ(create_exclusive(taken, 0644), -1);
        EXPECT_EQ(errno, EEXIST);
    }
    // An open that followed the link would have reached this file, so its contents show whether it
    // was touched.
    EXPECT_EQ(test::read_file(victim), "keep me");
    EXPECT_EQ(test::read_file(stale), "stale");
    EXPECT_TRUE(fs::is_symlink(link));

    const int fd = create_exclusive(dir.file(".out.json.fresh"), 0644);
    EXPECT_GE(fd, 0);
    // EXPECT_GE lets the test go on after a failure, so -1 must be kept from close.
    if (fd >= 0) close(fd);
}

// A link is what the user named: the file it points to is written, and the
// link stays a link.
TEST_F(AtomicFile, OnlyOldTemporariesOfTheSameFileAreSwept) {
    // Each of the other names differs from old_one in one respect: fresh is too new, other belongs
    // to another target, unlike has a '-' in its last part, and linked is a symbolic link. That
    // leaves one file to remove.
    const std::string target = existing("00000000.sav", "saved");
    const std::string old_one = existing(".00000000.sav.Ab3dEf9h", "left by a killed run");
    const std::string fresh = existing(".00000000.sav.Zz9yXx8w", "another run writing now");
    const std::string other = existing(".00000001.sav.Ab3dEf9h", "another file's");
    const std::string unlike = existing(".00000000.sav.Ab3d-f9h", "not a name we make");
    const std::string linked = (dir.path() / ".00000000.sav.LinkLink").string();
    ASSERT_EQ(symlink(target.c_str(), linked.c_str()), 0);
    for (const std::string& name : {old_one, other, unlike}) {
        // 3600 seconds is well past the 60 given to the sweep, so age does not protect these
        // files; fresh keeps the time of its creation.
        const timespec hour_ago[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), hour_ago, 0), 0);
    }
    const timespec link_hour_ago[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    // AT_SYMLINK_NOFOLLOW dates the link itself. Without it the target would be dated back and the
    // link would stay new, so it could be kept for its age and not for being a link.
    ASSERT_EQ(utimensat(AT_FDCWD, linked.c_str(), link_hour_ago, AT_SYMLINK_NOFOLLOW), 0);

    EXPECT_EQ(remove_stale_temporaries(target, 60), 1);
    EXPECT_EQ(test::names_in(dir.path()),
              (std::set<std::string>{"00000000.sav", ".00000000.sav.Zz9yXx8w", ".00000001.sav.Ab3dEf9h",
                                     ".00000000.sav.Ab3d-f9h", ".00000000.sav.LinkLink"}));
    EXPECT_EQ(test::read_file(target), "saved");
}

// A link planted at an output name (a saved game, the settings, a shot)
// would otherwise have its target overwritten: the link is replaced by the
// new file, whole or streamed, and the target is never opened.
TEST_F(AtomicFile, ALinkAtTheTargetIsReplacedAndItsTargetLeftAlone) {
    for (const bool streamed : {false, true}) {
        SCOPED_TRACE(streamed ? "streamed" : "whole");
        const std::string real = existing("real.json", "old contents");
        const std::string link = dir.file("link.json");
        // The first pass leaves a plain file at this name, and create_symlink throws if the name
        // is taken. On the first pass there is nothing to remove, which is no error.
        fs::remove(link);
        fs::create_symlink(real, link);
        if (streamed) {
            atomic_file file;
            ASSERT_TRUE(file.open_in_place(link)) << file.error();
            ASSERT_TRUE(file.write("new") && file.commit());
        } else {
            std::string error;
            ASSERT_TRUE(write_file_atomically(link, "new", {}, error)) << error;
        }
        EXPECT_FALSE(fs::is_symlink(link));
        EXPECT_EQ(test::read_file(link), "new");
        EXPECT_EQ(test::read_file(real), "old contents");
        EXPECT_EQ(test::names_in(dir.path()), (std::set<std::string>{"link.json", "real.json"}));
    }
}

// /proc takes no new file; the message says so rather than "No such file".
TEST_F(AtomicFile, AFolderThatTakesNoNewFileIsNamedAsTheCause) {
    std::string error;
    ASSERT_FALSE(write_file_atomically("/proc/version", "x", {}, error));
    EXPECT_EQ(error, "/proc/version: cannot be written: no new file can be made in /proc/");
}

TEST_F(AtomicFile, AFileOpenedInPlaceCanBeReadWhileItGrows) {
    const std::string path = existing("korvel.log", "the previous run's log");
    atomic_file file;
    ASSERT_TRUE(file.open_in_place(path));
    ASSERT_TRUE(file.write("first line\n"));
    // Read before the commit, so write must pass its bytes on before it returns. The previous
    // run's log is already gone at this point.
    EXPECT_EQ(test::read_file(path), "first line\n");
    ASSERT_TRUE(file.write("second line\n"));
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(test::read_file(path), "first line\nsecond line\n");
}

}  // namespace
}  // namespace korvel
