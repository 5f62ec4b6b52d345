// LZW expansion of version 3 volumes: round trips through agi-pack's
// compressor, and hand-made streams whose codes and widths are written out.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/resource_records.h"
#include "lzw_compress.h"
#include "resources/lzw.h"

namespace korvel {
namespace {

using bytes = std::vector<uint8_t>;
using code_list = std::vector<std::pair<int, int>>;  // (code, width)

// Packs the codes least significant bit first.
bytes stream(const code_list& codes) {
    bytes out;
    uint32_t buffer = 0;
    int buffered = 0;
    for (const auto& [code, width] : codes) {
        buffer |= uint32_t(code) << buffered;
        for (buffered += width; buffered >= 8; buffered -= 8, buffer >>= 8) out.push_back(uint8_t(buffer));
    }
    if (buffered > 0) out.push_back(uint8_t(buffer));
    return out;
}

bytes padded(bytes data) {
    data.resize(data.size() + RESOURCE_PADDING, 0);
    return data;
}

// After a reset the first code and the next 254 are 9 bits wide; the code
// read after entry 511 is defined is 10 bits, and after entry 1023, 11 bits.
int width_of_code(size_t index_after_reset) {
    return index_after_reset <= 254 ? 9 : index_after_reset <= 766 ? 10 : 11;
}

// A reset, then count byte codes (k % 251) with no reset between them.
code_list bytes_only(size_t count) {
    code_list codes = {{LZW_RESET, 9}};
    for (size_t k = 0; k < count; ++k) codes.push_back({int(k % 251), width_of_code(k)});
    return codes;
}

// Random bytes: any byte for an alphabet of 256, else letters from 'a' on.
bytes random_data(size_t length, int alphabet, uint32_t seed) {
    std::mt19937 rng(seed);
    const uint32_t first = alphabet == 256 ? 0 : 'a';
    bytes data(length);
    for (uint8_t& b : data) b = uint8_t(first + rng() % uint32_t(alphabet));
    return data;
}

TEST(Lzw, RoundTripsThroughTheCompressor) {
    // Around 1790 codes the table of incompressible data fills and starts again.
    std::vector<size_t> lengths = {0, 1, 2, 3, 255, 256, 257, 1000, 4093, 20000, 65535};
    for (size_t n = 1785; n <= 1800; ++n) lengths.push_back(n);
    const struct {
        const char* kind;
        int alphabet;  // 256 covers every byte
    } kinds[] = {{"every byte", 256}, {"four letters", 4}, {"one letter", 1}};
    for (const auto& kind : kinds) {
        for (const size_t length : lengths) {
            const bytes data = random_data(length, kind.alphabet, uint32_t(length));
            const bytes packed = pack::lzw_compress(byte_view(data));
            resource_buffer out;
            const lzw_outcome outcome = lzw_expand(byte_view(packed), length, out);
            EXPECT_EQ(outcome.error, "") << kind.kind << " " << length;
            EXPECT_EQ(outcome.warning, "") << kind.kind << " " << length;  // a full table always restarts
            EXPECT_TRUE(out == padded(data)) << kind.kind << " " << length;
            if (kind.alphabet < 256 && length >= 1000) {
                EXPECT_LT(packed.size(), length / 2) << kind.kind << " " << length;
            }
        }
    }
}

TEST(Lzw, HandMadeStreams) {
    const struct {
        const char* name;
        code_list codes;
        size_t length;
        std::string expected;  // what was expanded, also when it failed
        std::string error;     // the start of the error, "" for none
        std::string warning;
    } cases[] = {
        {"bytes and an entry", {{256, 9}, {'A', 9}, {'B', 9}, {258, 9}, {257, 9}}, 4, "ABAB", "", ""},
        {"the entry the code itself defines", {{256, 9}, {'a', 9}, {258, 9}, {257, 9}}, 3, "aaa", "", ""},
        {"a reset in the middle",
         {{256, 9}, {'a', 9}, {'b', 9}, {256, 9}, {'c', 9}, {'d', 9}, {258, 9}, {257, 9}}, 6, "abcdcd", "", ""},
        {"the length is reached before the end code", {{256, 9}, {'a', 9}, {'b', 9}, {'c', 9}, {257, 9}}, 2, "ab",
         "", "the data go on past the expanded length of 2 bytes"},
        {"an entry not yet defined", {{256, 9}, {'a', 9}, {300, 9}, {257, 9}}, 5, "a",
         "code 300 names an entry not yet defined", ""},
        {"no end code", {{256, 9}, {'a', 9}, {'b', 9}}, 5, "ab",
         "the data end without the end code after 2 of 5 bytes", ""},
        {"no end code after the whole length", {{256, 9}, {'a', 9}, {'b', 9}}, 2, "ab", "",
         "the data reach their expanded length without the end code"},
        {"an end code too early", {{256, 9}, {'a', 9}, {257, 9}}, 3, "a", "the end code comes after 1 of 3 bytes", ""},
        {"an entry right after a reset", {{256, 9}, {'a', 9}, {256, 9}, {258, 9}}, 3, "a",
         "code 258 follows a reset", ""},
        {"a stream that begins with an entry", {{511, 9}, {'a', 9}, {257, 9}}, 1, "", "the data begin with code 511",
         ""},
    };
    for (const auto& c : cases) {
        resource_buffer out;
        const bytes in = stream(c.codes);
        const lzw_outcome outcome = lzw_expand(byte_view(in), c.length, out);
        EXPECT_EQ(outcome.error.substr(0, c.error.size()), c.error) << c.name << ": " << outcome.error;
        EXPECT_EQ(outcome.error.empty(), c.error.empty()) << c.name << ": " << outcome.error;
        EXPECT_EQ(outcome.warning.substr(0, c.warning.size()), c.warning) << c.name << ": " << outcome.warning;
        EXPECT_EQ(outcome.warning.empty(), c.warning.empty()) << c.name << ": " << outcome.warning;
        EXPECT_EQ(std::string(out.begin(), out.begin() + long(c.expected.size())), c.expected) << c.name;
    }
}

// Byte codes only: every code defines an entry, so the widths change where
// entries 511 and 1023 are defined; past entry 2047 nothing more can be
// named, and the codes stay 11 bits wide.
TEST(Lzw, CodesWidenWithTheTableAndStopAtElevenBits) {
    for (const size_t count : {size_t(254), size_t(256), size_t(768), size_t(1790), size_t(1791), size_t(1792), size_t(2000)}) {
        code_list codes = bytes_only(count);
        codes.push_back({LZW_END, width_of_code(count)});
        bytes expected;
        for (size_t k = 0; k < count; ++k) expected.push_back(uint8_t(k % 251));
        resource_buffer out;
        const bytes in = stream(codes);
        const lzw_outcome outcome = lzw_expand(byte_view(in), count, out);
        EXPECT_EQ(outcome.error, "") << count;
        EXPECT_TRUE(out == padded(expected)) << count;
        // Code 1790 after the reset defines entry 2047, the last one.
        EXPECT_EQ(outcome.warning.empty(), count <= 1791) << count << ": " << outcome.warning;
    }
}

}  // namespace
}  // namespace korvel
