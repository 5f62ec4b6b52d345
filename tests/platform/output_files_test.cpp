// The files a headless run writes (--state, --shot, --wav, --log and the
// script's shot and state): a run whose file cannot be written ends with
// status 4 and a message naming it, and leaves no partial file behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/status.h"
#include "resources/resource_loader.h"
#include "support/game_folder.h"
#include "logic_compiler.h"
#include "support/run_korvel.h"
#include "support/state_file.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

// Puts the lowest byte first, as WAV headers do: bytes 28 A0 00 00 give 0xA028, which is 41000.
// The cast to uint8_t comes before the widening, so a byte of 0x80 or more cannot spread its sign
// over the higher bits. The caller makes sure that four bytes exist from the given offset.
uint32_t le32_at(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
    return value;
}

const char* const OUTPUT_OPTIONS[] = {"--state", "--shot", "--wav", "--log"};

// Runs a game whose only logic returns at once, with the outputs aimed at a folder of their own
// inside the temporary home. Listing that folder after a run therefore shows what the run left
// behind, under whatever name.
class OutputFiles : public testing::Test {
protected:
    void SetUp() override {
        game.add_resource(RES_LOGIC, 0, assemble_logic("return"));
        game.add_objects({{"key", 1}});
        fs::create_directory(out_dir());
    }
    fs::path out_dir() const { return home.path() / "out"; }
    std::string out(const std::string& name) const { return (out_dir() / name).string(); }
    // Callers pass just the options under test: the headless switch and the 20 ticks go in front
    // of them, and the game folder comes last.
    test::run_result run(std::vector<std::string> options, test::run_limits limits = {}) {
        options.insert(options.begin(), {"--headless", "--ticks", "20"});
        options.push_back(game.path());
        return test::run_korvel(options, home.str(), limits);
    }
    // The reason comes from strerror, so the expected text follows the wording of the machine the
    // test runs on.
    static std::string cannot_write(const std::string& path, int error_number) {
        return "korvel: " + path + ": cannot be written: " + std::strerror(error_number) + "\n";
    }
    test::game_folder game;
    test::temp_dir home;
};

// Every option meets every target, 12 runs in all. The three targets fail with different errors,
// and the message has to carry the right one.
TEST_F(OutputFiles, ATargetThatCannotBeWrittenEndsTheRunWithStatusFour) {
    struct target_case {
        const char* what;
        std::string path;
        int error_number;
    };
    // SetUp makes the output folder but not "missing" inside it, so the first path fails for want
    // of its parent folder.
    const target_case targets[] = {
        {"missing folder", out("missing/file"), ENOENT},
        {"a folder", out_dir().string(), EISDIR},
        {"full device", "/dev/full", ENOSPC},
    };
    // Without the real device the third target would say nothing about a full disk, so the test
    // stops here.
    ASSERT_TRUE(test::full_device_present()) << "/dev/full is not the full device here";
    for (const char* option : OUTPUT_OPTIONS) {
        for (const target_case& target : targets) {
            SCOPED_TRACE(std::string(option) + " into " + target.what);
            const auto result = run({option, target.path});
            EXPECT_EQ(result.status, STATUS_FILE) << result.output;
            EXPECT_NE(result.output.find(cannot_write(target.path, target.error_number)), std::string::npos)
                << result.output;
            // An empty listing also rules out a leftover under a temporary name, which a check for
            // the target alone would overlook.
            EXPECT_EQ(test::names_in(out_dir()), std::set<std::string>{});
        }
    }
}

// With the disk full a file is not left half-written: it is there whole, or
// not at all. The log is written as it goes, so it keeps the lines that fit.
TEST_F(OutputFiles, AFullDiskLeavesNoPartialFile) {
    constexpr long LIMIT = 512;  // the start of the log fits, no other output does
    for (const char* option : OUTPUT_OPTIONS) {
        SCOPED_TRACE(option);
        const std::string path = out("file");
        // The size limit makes a write fail with EFBIG, where the full device above gives ENOSPC.
        const auto result = run({option, path}, {LIMIT});
        EXPECT_EQ(result.status, STATUS_FILE) << result.output;
        EXPECT_NE(result.output.find(cannot_write(path, EFBIG)), std::string::npos) << result.output;
        if (std::string(option) == "--log") {
            EXPECT_EQ(test::names_in(out_dir()), std::set<std::string>{"file"});
            // A search from the end that may only match at position 0 is a test for how the text
            // starts.
            EXPECT_EQ(test::read_file(path).rfind("--- Starting console ---\n", 0), 0u);
            // The other options expect an empty folder, so the kept log has to go before another
            // round could follow it.
            fs::remove(path);
        } else {
            EXPECT_EQ(test::names_in(out_dir()), std::set<std::string>{});
        }
    }
}

// The second command would write later.json two ticks on. Its absence from the folder shows that
// the run ended at the failed command and did not carry on with the script.
TEST_F(OutputFiles, AScriptFileThatCannotBeWrittenEndsTheRunThere) {
    for (const char* command : {"shot", "state"}) {
        SCOPED_TRACE(command);
        const std::string bad = out("missing/file"), later = out("later.json");
        const auto result =
            run({"--keys", std::string(command) + " " + bad + ";wait 2;state " + later});
        EXPECT_EQ(result.status, STATUS_FILE) << result.output;
        EXPECT_NE(result.output.find(cannot_write(bad, ENOENT)), std::string::npos) << result.output;
        EXPECT_EQ(test::names_in(out_dir()), std::set<std::string>{});
    }
}

TEST_F(OutputFiles, TheWavHeaderGivesTheSizeOfItsData) {
    const std::string path = out("sound.wav");
    const auto result = run({"--wav", path});
    ASSERT_EQ(result.status, 0) << result.output;
    const std::string wav = test::read_file(path);
    // The checks below read up to byte 43, so a shorter file has to stop the test here.
    ASSERT_GE(wav.size(), 44u);
    // 20 ticks of 1212.75 samples are five buffers of 4100, two bytes each.
    EXPECT_EQ(wav.size(), 44u + 5 * 4100 * 2);
    // The RIFF size leaves out the first 8 bytes and the data size leaves out the whole 44-byte
    // header. With 41000 bytes of samples the file has 41044 bytes, and the two fields hold 41036
    // and 41000.
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(le32_at(wav, 4), wav.size() - 8);
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(le32_at(wav, 40), wav.size() - 44);
    EXPECT_EQ(test::names_in(out_dir()), std::set<std::string>{"sound.wav"});
}

TEST_F(OutputFiles, AGoodRunReplacesTheOldFilesWhole) {
    const std::string state = out("state.json"), shot = out("shot.png");
    // If a shorter state were written over this in place, the rest of the x's would follow it and
    // the file would no longer parse as JSON.
    home.write("out/state.json", std::string(100000, 'x'));
    home.write("out/shot.png", "an old picture");
    const auto result = run({"--state", state, "--shot", shot});
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(test::read_state(state).contains("room"));
    // A PNG file starts with the byte 0x89, so its readable letters begin at offset 1.
    EXPECT_EQ(test::read_file(shot).substr(1, 3), "PNG");
    EXPECT_EQ(test::names_in(out_dir()), (std::set<std::string>{"shot.png", "state.json"}));
}

}  // namespace
}  // namespace korvel
