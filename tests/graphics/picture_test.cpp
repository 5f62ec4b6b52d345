// The picture decoder on small hand-made pictures: lines, fills, pens,
// the hi-res forms, fix_hires_picture and broken data.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "core/game_state.h"
#include "core/screen_size.h"
#include "core/status.h"
#include "graphics/picture.h"
#include "savegame/replay_list.h"
#include "support/fresh_start.h"
#include "support/pixels.h"

namespace korvel {
namespace {

using bytes = std::vector<uint8_t>;
using point_set = std::set<std::pair<int, int>>;

constexpr uint8_t CLEARED = 0x4F;

// Puts the bytes in as loaded picture n, padded as the loader pads them.
void install_picture(int n, bytes data) {
    data.resize(data.size() + RESOURCE_PADDING, 0);
    state.pictures[size_t(n)].data = std::move(data);
    state.dir_pic[size_t(n)].entry_flags |= ENTRY_LOADED;
}

int draw(const bytes& data, int clear = 1) {
    install_picture(1, data);
    return draw_picture(1, clear);
}

// The pixels of a plane that no longer hold the cleared byte.
point_set changed(bool in_hires) {
    point_set points;
    const int width = in_hires ? HIRES_WIDTH : GAME_WIDTH;
    for (int y = 0; y < GAME_HEIGHT; ++y)
        for (int x = 0; x < width; ++x)
            if ((in_hires ? test::hires_pixel(x, y) : test::pic_pixel(x, y)) != CLEARED) points.insert({x, y});
    return points;
}

bool console_has(const std::string& text) { return console_history().find(text) != std::string::npos; }

class picture_test : public ::testing::Test {
protected:
    void SetUp() override { start_fresh(); }
};

TEST_F(picture_test, EndCodeAloneLeavesBothBuffersCleared) {
    state.pic_buffer.fill(0x12);
    state.hires_buffer.fill(0x34);
    ASSERT_EQ(draw({0xFF}), STATUS_OK);
    EXPECT_TRUE(std::all_of(state.pic_buffer.begin(), state.pic_buffer.end(), [](uint8_t b) { return b == CLEARED; }));
    EXPECT_TRUE(
        std::all_of(state.hires_buffer.begin(), state.hires_buffer.end(), [](uint8_t b) { return b == CLEARED; }));
}

struct line_case {
    const char* name;
    bytes data;
    point_set lores_points;  // every pic_buffer pixel the picture changes
    uint8_t byte;            // what each of them holds
};

class PictureLine : public picture_test, public ::testing::WithParamInterface<line_case> {};

TEST_P(PictureLine, ChangesExactlyItsPoints) {
    ASSERT_EQ(draw(GetParam().data), STATUS_OK);
    EXPECT_EQ(changed(false), GetParam().lores_points);
    for (const auto& [x, y] : GetParam().lores_points) EXPECT_EQ(test::pic_pixel(x, y), GetParam().byte) << x << "," << y;
}

point_set row_points(int x1, int x2, int y) {
    point_set points;
    for (int x = x1; x <= x2; ++x) points.insert({x, y});
    return points;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PictureLine,
    ::testing::Values(
        line_case{"Slanted", {0xF0, 0x1C, 0xF6, 0, 0, 5, 2, 0xFF}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}, 0x4C},
        line_case{"Relative", {0xF0, 0x01, 0xF7, 10, 10, 0x9A, 0xFF}, {{10, 10}, {9, 9}, {9, 8}}, 0x41},
        line_case{"SquashedOntoTheRightEdge", {0xF0, 0x01, 0xF6, 0, 5, 200, 5, 0xFF}, row_points(0, 159, 5), 0x41},
        line_case{"VerticalFirstCorner", {0xF0, 0x01, 0xF4, 2, 2, 4, 5, 0xFF},
                  {{2, 2}, {2, 3}, {2, 4}, {3, 4}, {4, 4}, {5, 4}}, 0x41},
        line_case{"HorizontalFirstCorner", {0xF0, 0x01, 0xF5, 2, 2, 4, 4, 0xFF},
                  {{2, 2}, {3, 2}, {4, 2}, {4, 3}, {4, 4}}, 0x41},
        // 7 is an x without its y: dropped, and the next command follows it.
        line_case{"PairCutShort", {0xF0, 0x01, 0xF6, 3, 3, 7, 0xF6, 16, 16, 0xFF}, {{3, 3}, {16, 16}}, 0x41},
        line_case{"PriorityOnly", {0xF2, 0x07, 0xF6, 1, 1, 3, 1, 0xFF}, row_points(1, 3, 1), 0x7F},
        line_case{"StartPointTakenAsIs", {0xF0, 0x01, 0xF6, 0xF6, 4, 0xFF}, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(picture_test, HiresLineDoublesEveryX) {
    ASSERT_EQ(draw({0xF0, 0x01, 0xF6, 0, 5, 200, 5, 0xFF}), STATUS_OK);
    EXPECT_EQ(changed(true), row_points(0, 319, 5));
}

// Worked through the hi-res rules: the line is stepped at double width, so
// (1, 1) is a pixel of its own; fix_hires_picture then completes the pairs
// of the game pixels (0, 0), (1, 1) and (1, 2).
TEST_F(picture_test, HiresSlantedLineIsSteppedAtDoubleWidth) {
    ASSERT_EQ(draw({0xF0, 0x01, 0xF6, 0, 0, 1, 2, 0xFF}), STATUS_OK);
    EXPECT_EQ(changed(false), (point_set{{0, 0}, {1, 1}, {1, 2}}));
    EXPECT_EQ(changed(true), (point_set{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {3, 1}, {2, 2}, {3, 2}}));
}

// The last game pixel, (159, 167), is mended like any other: its right
// half is the last byte of hires_buffer.
TEST_F(picture_test, LoneStartPointFillsItsHiresPairThroughTheFix) {
    const std::pair<int, int> points[] = {{30, 40}, {0, 0}, {159, 0}, {159, 167}};
    for (const auto& [x, y] : points) {
        ASSERT_EQ(draw({0xF0, 0x04, 0xF6, uint8_t(x), uint8_t(y), 0xFF}), STATUS_OK);
        EXPECT_EQ(test::pic_pixel(x, y), 0x44) << x << "," << y;
        EXPECT_EQ(test::hires_pixel(2 * x, y), 0x44) << x << "," << y;
        EXPECT_EQ(test::hires_pixel(2 * x + 1, y), 0x44) << x << "," << y;
        EXPECT_EQ(changed(true).size(), 2u) << x << "," << y;
    }
}

// A closed box from (10, 10) to (20, 20) in colour 1, filled from inside.
const bytes BOX = {0xF0, 0x01, 0xF5, 10, 10, 20, 20, 10, 10};

bytes box_and(const bytes& tail) {
    bytes data = BOX;
    data.insert(data.end(), tail.begin(), tail.end());
    return data;
}

// In hi-res the fill also takes the right half of the left edge's pixels,
// so that edge is one hi-res pixel thin.
TEST_F(picture_test, FillStopsAtTheBoxInBothBuffers) {
    ASSERT_EQ(draw(box_and({0xF0, 0x02, 0xF8, 15, 15, 0xFF})), STATUS_OK);
    for (int y = 9; y <= 21; ++y) {
        for (int x = 9; x <= 21; ++x) {
            const bool inside = x > 10 && x < 20 && y > 10 && y < 20;
            const bool edge = !inside && x >= 10 && x <= 20 && y >= 10 && y <= 20;
            const uint8_t expected = inside ? 0x42 : edge ? 0x41 : CLEARED;
            const bool thin_edge = x == 10 && y > 10 && y < 20;
            EXPECT_EQ(test::pic_pixel(x, y), expected) << x << "," << y;
            EXPECT_EQ(test::hires_pixel(2 * x, y), expected) << x << "," << y;
            EXPECT_EQ(test::hires_pixel(2 * x + 1, y), thin_edge ? 0x42 : expected) << x << "," << y;
        }
    }
}

struct no_fill_case {
    const char* name;
    bytes commands;
};

class FillOfNothing : public picture_test, public ::testing::WithParamInterface<no_fill_case> {};

TEST_P(FillOfNothing, LeavesTheBoxEmpty) {
    ASSERT_EQ(draw(box_and(GetParam().commands)), STATUS_OK);
    EXPECT_EQ(test::pic_pixel(15, 15), CLEARED);
    EXPECT_EQ(test::hires_pixel(30, 15), CLEARED);
}

INSTANTIATE_TEST_SUITE_P(Fills, FillOfNothing,
                         ::testing::Values(no_fill_case{"WhiteVisual", {0xF0, 0x0F, 0xF8, 15, 15, 0xFF}},
                                           no_fill_case{"BothOff", {0xF1, 0xF3, 0xF8, 15, 15, 0xFF}},
                                           no_fill_case{"PriorityFour", {0xF1, 0xF2, 0x04, 0xF8, 15, 15, 0xFF}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only priorities change. The pixel pairs' right halves get their priority
// from fix_hires_picture; the very last one keeps priority 4, as its next
// game pixel, beyond the picture, counts as cleared.
TEST_F(picture_test, PriorityFillOnClearedPictureKeepsTheColours) {
    ASSERT_EQ(draw({0xF2, 0x03, 0xF8, 80, 80, 0xFF}), STATUS_OK);
    EXPECT_TRUE(std::all_of(state.pic_buffer.begin(), state.pic_buffer.end(), [](uint8_t b) { return b == 0x3F; }));
    EXPECT_TRUE(std::all_of(state.hires_buffer.begin(), state.hires_buffer.end() - 1,
                            [](uint8_t b) { return b == 0x3F; }));
    EXPECT_EQ(state.hires_buffer.back(), CLEARED);
}

TEST_F(picture_test, FillOutsideThePictureFillsNothing) {
    ASSERT_EQ(draw({0xF0, 0x02, 0xF8, 160, 10, 5, 168, 0xFF}), STATUS_OK);
    EXPECT_TRUE(changed(false).empty());
    EXPECT_TRUE(changed(true).empty());
    EXPECT_TRUE(console_has("picture 1: the fill at offset 2 starts outside the picture, at (160, 10)"))
        << console_history();
}

TEST_F(picture_test, PenAtTheTopLeftCornerIsMovedInside) {
    ASSERT_EQ(draw({0xF0, 0x01, 0xF9, 0x07, 0xFA, 0, 0, 0xFF}), STATUS_OK);
    const auto corner = state.pic_buffer;
    ASSERT_EQ(draw({0xF0, 0x01, 0xF9, 0x07, 0xFA, 6, 7, 0xFF}), STATUS_OK);
    EXPECT_EQ(corner, state.pic_buffer);
    EXPECT_EQ(test::pic_pixel(6, 0), 0x41);
    EXPECT_EQ(test::pic_pixel(2, 7), 0x41);
}

struct pen_case {
    const char* name;
    bytes data;
    point_set points;
};

class PictureTestPen : public picture_test, public ::testing::WithParamInterface<pen_case> {};

TEST_P(PictureTestPen, CoversItsShape) {
    ASSERT_EQ(draw(GetParam().data), STATUS_OK);
    EXPECT_EQ(changed(false), GetParam().points);
    point_set doubled;
    for (const auto& [x, y] : GetParam().points) doubled.insert({{2 * x, y}, {2 * x + 1, y}});
    EXPECT_EQ(changed(true), doubled);
}

point_set block(int x1, int y1, int x2, int y2) {
    point_set points;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) points.insert({x, y});
    return points;
}

INSTANTIATE_TEST_SUITE_P(
    Pens, PictureTestPen,
    ::testing::Values(
        // Column -1 is outside the picture.
        pen_case{"SizeOneAtTheLeftBorder", {0xF0, 0x01, 0xF9, 0x01, 0xFA, 0, 5, 0xFF}, {{0, 4}, {0, 5}, {0, 6}}},
        pen_case{"CircleSizeTwo", {0xF0, 0x01, 0xF9, 0x02, 0xFA, 50, 50, 0xFF},
                 {{50, 48}, {49, 49}, {50, 49}, {51, 49}, {49, 50}, {50, 50}, {51, 50}, {49, 51}, {50, 51}, {51, 51},
                  {50, 52}}},
        pen_case{"RectangleSizeTwo", {0xF0, 0x01, 0xF9, 0x12, 0xFA, 50, 50, 0xFF}, block(49, 48, 51, 52)},
        pen_case{"RectangleAtTheBottomRight", {0xF0, 0x01, 0xF9, 0x12, 0xFA, 159, 167, 0xFF},
                 block(158, 165, 159, 167)},
        pen_case{"TwoPlots", {0xF0, 0x01, 0xFA, 1, 1, 9, 9, 0xFF}, {{1, 1}, {9, 9}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The texture from the format's table: 255 bits, the first byte's top bit first.
bool texture_bit(int t) {
    static const uint8_t texture[32] = {0x20, 0x94, 0x02, 0x24, 0x90, 0x82, 0xA4, 0xA2, 0x82, 0x09, 0x0A,
                                        0x22, 0x12, 0x10, 0x42, 0x14, 0x91, 0x4A, 0x91, 0x11, 0x08, 0x12,
                                        0x25, 0x10, 0x22, 0xA8, 0x14, 0x24, 0x00, 0x50, 0x24, 0x04};
    return (texture[t / 8] >> (7 - t % 8)) & 1;
}

// Pattern byte 112 is pattern 56, which starts at texture bit 247: a 8x15
// rectangle reads bits 247..254 and then goes on from bit 0.
TEST_F(picture_test, SplatterTextureWrapsAfterBit254) {
    ASSERT_EQ(draw({0xF0, 0x01, 0xF9, 0x37, 0xFA, 112, 40, 40, 0xFF}), STATUS_OK);
    point_set expected;
    int t = 247;
    for (int r = 33; r <= 47; ++r) {
        for (int c = 36; c <= 43; ++c) {
            if (texture_bit(t)) expected.insert({c, r});
            t = t == 254 ? 0 : t + 1;
        }
    }
    EXPECT_EQ(changed(false), expected);
    // Hi-res splatter is random, but only ever inside the pairs of set bits.
    for (const auto& [x, y] : changed(true)) EXPECT_TRUE(expected.count({x / 2, y})) << x << "," << y;
}

struct fix_case {
    const char* name;
    uint8_t h, h_next, l, l_next;  // hires (20, 0) and (21, 0); pic_buffer (10, 0) and (11, 0)
    uint8_t expected;              // hires (20, 0) afterwards
};

class FixHires : public picture_test, public ::testing::WithParamInterface<fix_case> {};

TEST_P(FixHires, MendsThePixel) {
    state.hires_buffer.fill(CLEARED);
    state.pic_buffer.fill(CLEARED);
    state.hires_buffer[20] = GetParam().h;
    state.hires_buffer[21] = GetParam().h_next;
    state.pic_buffer[10] = GetParam().l;
    state.pic_buffer[11] = GetParam().l_next;
    fix_hires_picture();
    EXPECT_EQ(state.hires_buffer[20], GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FixHires,
                         ::testing::Values(fix_case{"WhiteTakesTheNextByte", 0x4F, 0x62, 0x53, 0x4F, 0x62},
                                           fix_case{"WhiteNextTakesTheGamePixel", 0x4F, 0x4F, 0x53, 0x4F, 0x53},
                                           fix_case{"WhiteGamePixelKeepsIt", 0x4F, 0x62, 0x4F, 0x4F, 0x4F},
                                           fix_case{"ColouredPixelStays", 0x41, 0x62, 0x53, 0x4F, 0x41},
                                           fix_case{"PriorityFromTheGamePixel", 0x41, 0x41, 0x71, 0x72, 0x71},
                                           fix_case{"PriorityWhenTheNextIsFour", 0x41, 0x41, 0x71, 0x42, 0x41}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(picture_test, FixHiresLooksNoFurtherThanTheLastGamePixel) {
    state.hires_buffer.fill(0x41);
    state.pic_buffer.fill(0x71);
    fix_hires_picture();
    EXPECT_EQ(state.hires_buffer[state.hires_buffer.size() - 3], 0x71);
    // The last game pixel's next one is missing and counts as cleared.
    EXPECT_EQ(state.hires_buffer[state.hires_buffer.size() - 2], 0x41);
    EXPECT_EQ(state.hires_buffer.back(), 0x41);
}

// The last byte has no next hi-res byte: a white one takes the game pixel.
TEST_F(picture_test, FixHiresMendsTheLastByte) {
    struct last_case {
        uint8_t h, l, expected;
    };
    const last_case cases[] = {
        {0x4F, 0x53, 0x53},  // white over a coloured game pixel: takes it whole
        {0x3F, 0x53, 0x53},  // the same with a priority of its own
        {0x4F, 0x4F, 0x4F},  // the game pixel is white too
        {0x42, 0x53, 0x42},  // coloured; the missing next game pixel counts as priority 4
    };
    for (const last_case& c : cases) {
        state.hires_buffer.fill(CLEARED);
        state.pic_buffer.fill(CLEARED);
        state.hires_buffer.back() = c.h;
        state.pic_buffer.back() = c.l;
        fix_hires_picture();
        EXPECT_EQ(state.hires_buffer.back(), c.expected) << int(c.h) << " over " << int(c.l);
    }
}

struct truncated_case {
    const char* name;
    bytes data;
    point_set lores_points;
    size_t command_offset;
};

class TruncatedPicture : public picture_test, public ::testing::WithParamInterface<truncated_case> {};

// Whatever the command was doing stops at the end of the data.
TEST_P(TruncatedPicture, StopsAtTheEndWithAConsoleLine) {
    ASSERT_EQ(draw(GetParam().data), STATUS_OK);
    EXPECT_EQ(changed(false), GetParam().lores_points);
    const std::string line = "picture 1: the command at offset " + std::to_string(GetParam().command_offset) +
                             " runs past the end of its " + std::to_string(GetParam().data.size()) + " bytes";
    EXPECT_TRUE(console_has(line)) << console_history();
    EXPECT_EQ(std::count(console_history().begin(), console_history().end(), '\n'), 1) << console_history();
}

INSTANTIATE_TEST_SUITE_P(
    Truncated, TruncatedPicture,
    ::testing::Values(truncated_case{"ColourArgument", {0xF0, 0x01, 0xF6, 5, 5, 0xF0}, {{5, 5}}, 5},
                      truncated_case{"StartPoint", {0xF0, 0x01, 0xF6, 5}, {}, 2},
                      truncated_case{"LineList", {0xF0, 0x01, 0xF6, 5, 5, 7}, {{5, 5}}, 2},
                      truncated_case{"PenPlots", {0xF0, 0x01, 0xFA, 5, 5, 9}, {{5, 5}}, 2},
                      truncated_case{"FillPairs", {0xF0, 0x01, 0xF8, 5}, {}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(picture_test, ByteOutsideTheCommandsEndsThePicture) {
    ASSERT_EQ(draw({0xF0, 0x01, 0xF6, 5, 5, 0xFC, 0xF6, 9, 9, 0xFF}), STATUS_OK);
    EXPECT_EQ(changed(false), (point_set{{5, 5}}));
    EXPECT_TRUE(console_history().empty()) << console_history();
}

// Random command soup: every picture decodes, and nothing reaches outside
// the buffers (the sanitizers watch).
TEST_F(picture_test, RandomBytesDecodeInsideTheBuffers) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> any(0, 255), command(0xF0, 0xFA);
    for (int round = 0; round < 300; ++round) {
        bytes data(size_t(1 + round % 97));
        for (auto& b : data) b = uint8_t(any(random) < 64 ? command(random) : any(random));
        ASSERT_EQ(draw(data), STATUS_OK) << round;
    }
}

TEST_F(picture_test, TheDecoderLeavesTheReplayListToTheCommands) {
    install_picture(4, {0xFF});
    ASSERT_EQ(draw_picture(4, 1), STATUS_OK);
    EXPECT_TRUE(replay_list().empty());
}

TEST_F(picture_test, PictureNotLoadedDrawsNothing) {
    state.pic_buffer.fill(0x12);
    EXPECT_EQ(draw_picture(7, 1), STATUS_RESOURCE);
    EXPECT_EQ(state.pic_buffer[0], 0x12);
    EXPECT_TRUE(replay_list().empty());
    EXPECT_TRUE(console_has("draw_picture: picture 7 is not loaded\n")) << console_history();
}

TEST_F(picture_test, UnloadReleasesOnlyALoadedPicture) {
    install_picture(3, {0xFF});
    unload_picture(3);
    EXPECT_TRUE(state.pictures[3].data.empty());
    EXPECT_FALSE(state.dir_pic[3].entry_flags & ENTRY_LOADED);
    state.pictures[5].data = {1, 2, 3};
    unload_picture(5);
    EXPECT_EQ(state.pictures[5].data.size(), 3u);
}

// A picture of random commands, dense with short lines and fills in every
// colour and priority, so that fills run into every kind of edge the lines
// leave, hi-res gaps and single odd pixels included.
bytes random_picture(std::mt19937& random) {
    const auto below = [&random](int n) { return int(random() % uint32_t(n)); };
    const auto coordinate = [&](int limit) { return uint8_t(below(limit + 8)); };  // a few past the edge
    bytes data;
    for (int command = 0; command < 60; ++command) {
        switch (below(8)) {
        case 0: data.insert(data.end(), {0xF0, uint8_t(below(16))}); break;
        case 1: data.insert(data.end(), {0xF2, uint8_t(below(16))}); break;
        case 2: data.push_back(below(2) ? 0xF1 : 0xF3); break;
        case 3:
        case 4: {
            data.insert(data.end(), {0xF6, coordinate(GAME_WIDTH), coordinate(GAME_HEIGHT)});
            for (int k = below(4); k >= 0; --k) data.insert(data.end(), {coordinate(GAME_WIDTH), coordinate(GAME_HEIGHT)});
            break;
        }
        case 5: {
            data.insert(data.end(), {0xF7, coordinate(GAME_WIDTH), coordinate(GAME_HEIGHT)});
            for (int k = below(6); k >= 0; --k) data.push_back(uint8_t(below(0xF0)));
            break;
        }
        default: {
            data.push_back(0xF8);
            for (int k = below(3); k >= 0; --k) data.insert(data.end(), {coordinate(GAME_WIDTH), coordinate(GAME_HEIGHT)});
            break;
        }
        }
    }
    data.push_back(0xFF);
    return data;
}

// The span fill against the fill point by point, as it is defined, over
// many random pictures: every byte of both buffers the same.
TEST_F(picture_test, HiresFillBySpansGivesTheBytesOfTheFillPointByPoint) {
    struct spans_again {
        ~spans_again() { set_hires_fill_mode(hires_fill_mode::spans); }
    } restore;
    std::mt19937 random(18);
    for (int n = 0; n < 300; ++n) {
        const bytes picture = random_picture(random);
        set_hires_fill_mode(hires_fill_mode::points);
        draw(picture);
        const auto pic = state.pic_buffer;
        const auto hires = state.hires_buffer;
        set_hires_fill_mode(hires_fill_mode::spans);
        draw(picture);
        ASSERT_TRUE(state.pic_buffer == pic) << "picture " << n;
        ASSERT_TRUE(state.hires_buffer == hires) << "picture " << n;
    }
}

}  // namespace
}  // namespace korvel
