/*
 * Logics are taken out of the volumes of real games, decoded, and walked with the argument counts
 * of the command tables. A wrong count puts the walk out of step, so it would end beside the code
 * end or at an unknown byte. The messages must be free of control characters and decoding must
 * report nothing. Without the games' folder the test is skipped.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "core/bytes.h"
#include "logic/command_table.h"
#include "logic/logic.h"
#include "logic_fixture.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
using bytes = std::vector<uint8_t>;

// File names are given per game because their case differs and matters on some file systems.
struct game_files {
    const char* folder;
    const char* logdir;
    const char* volume;  // volume file name without its number
};

constexpr game_files GAMES[] = {
    {"demoquest", "LOGDIR", "VOL."}, {"ltec", "LOGDIR", "VOL."},  {"buddhies", "logdir", "vol."},
    {"origin", "logdir", "vol."},    {"rita", "logdir", "vol."},
};

// A missing file gives no bytes, which the callers treat like an empty directory or volume.
bytes read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    bytes data(fs::exists(path) ? size_t(fs::file_size(path)) : 0);
    in.read(reinterpret_cast<char*>(data.data()), std::streamsize(data.size()));
    return data;
}

// The logics of a game as its volumes hold them, behind the 5-byte header.
std::vector<std::pair<int, bytes>> read_logics(const fs::path& folder, const game_files& game) {
    std::vector<std::pair<int, bytes>> logics;
    const bytes dir_file = read_file(folder / game.logdir);
    const byte_view dir(dir_file);
    std::map<uint32_t, bytes> volumes;
    // Directory entries take three bytes each; an incomplete one at the end is left out.
    for (size_t n = 0; n * 3 + 2 < dir.size(); ++n) {
        const uint32_t entry = dir.be24(n * 3);
        if (entry == 0xFFFFFF) continue;
        // The top 4 bits are the volume and the low 20 the offset: 0x102345 means volume 1, offset
        // 0x2345.
        const uint32_t number = entry >> 20;
        if (!volumes.count(number)) volumes[number] = read_file(folder / (game.volume + std::to_string(number)));
        const bytes& volume = volumes[number];
        const size_t offset = entry & 0xFFFFF;
        if (offset + 5 > volume.size()) continue;
        const size_t length = volume[offset + 3] | (volume[offset + 4] << 8);
        const auto begin = volume.begin() + long(offset + 5);
        // A length that runs past the volume is cut to the bytes that are there.
        logics.emplace_back(int(n), bytes(begin, begin + long(std::min(length, volume.size() - offset - 5))));
    }
    return logics;
}

// Steps through the code statement by statement with the table's argument
// counts; returns the offset where the walk left the code (code_end when
// every count fits) or the offset of a byte no table knows.
int32_t walk_code(const agi_logic& logic) {
    const byte_view code = code_view(logic);
    size_t pos = 2;
    while (pos < code.size()) {
        const uint32_t b = code.u8(pos);
        if (b == CODE_IF) {
            for (++pos; pos < code.size() && code.u8(pos) != CODE_IF;) {
                const uint32_t e = code.u8(pos);
                // The word count follows the test code, and each word takes two bytes: three words
                // make 2 + 6 = 8 bytes.
                if (e == TEST_SAID) pos += 2 + 2 * code.u8(pos + 1);
                else if (e == CODE_OR || e == CODE_NOT) pos += 1;
                else if (e >= 1 && e < TEST_COUNT) pos += 1 + test_command(int(e)).arg_count;
                else return int32_t(pos);
            }
            // Skips the closing 0xFF and the two-byte block length. The walk goes on inside the
            // block, so its statements are checked as well.
            pos += 3;
        } else if (b == CODE_ELSE) {
            // The jump is stepped over, not followed, so every statement is passed once in order
            // and the walk must end.
            pos += 3;
        } else if (b < ACTION_COUNT) {
            pos += 1 + action_command(int(b)).arg_count;
        } else {
            return int32_t(pos);
        }
    }
    // Can lie behind the code end when the last statement's argument count is too large, which the
    // caller's comparison reveals.
    return int32_t(pos);
}

// The cast keeps characters from 0x80 up from turning negative and being taken for control codes.
bool printable(const char* text) {
    for (; *text; ++text)
        if (static_cast<unsigned char>(*text) < 0x20 && *text != '\n') return false;
    return true;
}

TEST_F(logic_test, RealGameLogicsDecodeAndFitTheTable) {
    const fs::path games = KORVEL_SHARED_GAMES;
    if (!fs::exists(games)) GTEST_SKIP() << "no real games at " << games;
    for (const game_files& game : GAMES) {
        const auto logics = read_logics(games / game.folder, game);
        EXPECT_FALSE(logics.empty()) << game.folder;
        for (const auto& [n, data] : logics) {
            ASSERT_EQ(install_logic_bytes(n, data), 0);
            const agi_logic& logic = state.logics[n];
            EXPECT_EQ(walk_code(logic), logic.code_end) << game.folder << " logic " << n;
            for (int m = 1; m <= logic.num_texts; ++m)
                EXPECT_TRUE(printable(logic_message(logic, m))) << game.folder << " logic " << n << " message " << m;
        }
        EXPECT_EQ(console_history(), "") << game.folder;
    }
}

}  // namespace
}  // namespace korvel
