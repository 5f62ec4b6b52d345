// unpack_picture on version 3 pictures written by hand.
#include "resources/packed_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace korvel {
namespace {

// Feeds unpack_picture short byte lists and compares the whole output buffer, zero padding
// included, and the problem text, for a complete picture and for pictures cut short.
TEST(PackedPicture, UnpackExpandsNibbleColours) {
    // The text starts as "stale" to prove that a successful call clears it.
    std::string problem = "stale";
    // After 0xF0 the colour is one nibble, 1, written as 01. The shifted stream then gives F2 and
    // the nibble 1, which realigns it, so 43 and FF are read whole. FF ends the picture and 0x77
    // is dropped.
    const resource_buffer out = unpack_picture({0xF0, 0x1F, 0x21, 0x43, 0xFF, 0x77}, 6, problem);
    std::vector<uint8_t> expected = {0xF0, 0x01, 0xF2, 0x01, 0x43, 0xFF};
    expected.resize(expected.size() + RESOURCE_PADDING, 0);
    EXPECT_EQ(out, expected);
    EXPECT_EQ(problem, "");
}

TEST(PackedPicture, UnpackStopsInsideACutColourCommand) {
    const struct {
        std::vector<uint8_t> packed;
        std::vector<uint8_t> expected;
        const char* problem;
    } cases[] = {
        {{0x43, 0xF2}, {0x43, 0xF2}, "the packed picture ends inside the colour command at offset 1"},
        // In nibble mode the last byte's low nibble starts a byte that never ends.
        {{0xF0, 0x5A, 0xBC}, {0xF0, 0x05, 0xAB}, "the packed picture ends at offset 3 without its end code"},
    };
    for (const auto& c : cases) {
        std::string problem;
        const resource_buffer out = unpack_picture(c.packed, c.packed.size(), problem);
        std::vector<uint8_t> expected = c.expected;
        expected.resize(expected.size() + RESOURCE_PADDING, 0);
        EXPECT_EQ(out, expected);
        EXPECT_EQ(problem, c.problem);
    }
}

}  // namespace
}  // namespace korvel
