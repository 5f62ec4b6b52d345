#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/font.h"

namespace korvel {
namespace {

using glyph = std::array<uint8_t, 8>;

bool is_blank(const glyph& g) {
    return std::all_of(g.begin(), g.end(), [](uint8_t row) { return row == 0; });
}

struct fixed_glyph {
    int code;
    glyph rows;
};

// The glyphs the console cursor and the text code rely on bit for bit.
const fixed_glyph FIXED_GLYPHS[] = {
    {1, {0x7E, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x7E}},    // hollow square
    {2, {0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E}},    // filled square
    {3, {}},                                                  // blank
    {10, {}},                                                 // blank
    {65, {0x7C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00}},   // "A"
    {127, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},  // solid block
};

TEST(Font, FixedGlyphsHoldTheirBitmaps) {
    for (const fixed_glyph& f : FIXED_GLYPHS) EXPECT_EQ(font_8x8[f.code], f.rows) << "code " << f.code;
}

TEST(Font, OnlyTheBlankCodesAreBlank) {
    // NUL, the blank cursor, line feed, space and the no-break space at 255.
    const int blank_codes[] = {0, 3, 10, 32, 255};
    for (int code = 0; code < 256; ++code) {
        const bool expected = std::find(std::begin(blank_codes), std::end(blank_codes), code) !=
                              std::end(blank_codes);
        EXPECT_EQ(is_blank(font_8x8[code]), expected) << "code " << code;
    }
}

TEST(Font, BoxDrawingGlyphsReachTheCellEdges) {
    // Box-drawing characters must join their neighbours: a horizontal line
    // spans the full width, a vertical one the full height.
    const glyph& horizontal = font_8x8[196];
    EXPECT_NE(std::find(horizontal.begin(), horizontal.end(), 0xFF), horizontal.end());
    const glyph& vertical = font_8x8[179];
    EXPECT_TRUE(std::none_of(vertical.begin(), vertical.end(), [](uint8_t row) { return row == 0; }));
    EXPECT_EQ(font_8x8[219], font_8x8[127]);  // full block
}

TEST(Font, CyrillicCapitalsDifferFromSmallLetters) {
    // 128..159 capitals, 160..175 and 224..239 the small letters in the same order.
    for (int i = 0; i < 32; ++i) {
        const int small = i < 16 ? 160 + i : 224 + i - 16;
        EXPECT_NE(font_8x8[128 + i], font_8x8[small]) << "capital " << 128 + i;
    }
}

}  // namespace
}  // namespace korvel
