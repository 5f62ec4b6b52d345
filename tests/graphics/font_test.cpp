#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "console/console.h"
#include "core/options.h"
#include "core/settings.h"
#include "driver/command_line.h"
#include "driver/program.h"
#include "graphics/font.h"
#include "graphics/screen.h"
#include "support/fresh_start.h"
#include "support/pixels.h"
#include "support/recording_driver.h"
#include "support/temp_dir.h"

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
        EXPECT_NE(glyph_in(charset::cp866, uint8_t(128 + i)), glyph_in(charset::cp866, uint8_t(small)))
            << "capital " << 128 + i;
    }
}

// Code page 437 holds the accented letters and Greek signs of Sierra's
// European releases: ß (225) has its own glyph, not the Cyrillic "с" of 866.
TEST(Font, CodePage437HasItsOwnLetters) {
    const glyph sharp_s = {0x78, 0xCC, 0xCC, 0xD8, 0xCC, 0xC6, 0xCC, 0x00};
    EXPECT_EQ(glyph_in(charset::cp437, 225), sharp_s);
    const glyph cyrillic_es = {0x00, 0x00, 0x7C, 0xC6, 0xC0, 0xC6, 0x7C, 0x00};
    EXPECT_EQ(glyph_in(charset::cp866, 225), cyrillic_es);
    // The Greek capital gamma and the Cyrillic capital ghe share their shape.
    EXPECT_EQ(glyph_in(charset::cp437, 226), glyph_in(charset::cp866, 131));
    // Every letter of the two halves of 437 differs from its twin in 866.
    for (int code = 128; code < 240; ++code) {
        if (code >= 176 && code < 224) continue;
        EXPECT_NE(glyph_in(charset::cp437, uint8_t(code)), glyph_in(charset::cp866, uint8_t(code))) << code;
    }
}

// Outside the letters the two character sets are one: the box drawing of
// 176..223, ASCII and the symbols of 240..255.
TEST(Font, BoxDrawingAndAsciiAreTheSameInBothCharsets) {
    for (int code = 0; code < 256; ++code) {
        const bool letters = (code >= 128 && code < 176) || (code >= 224 && code < 240);
        if (!letters) {
            EXPECT_EQ(glyph_in(charset::cp866, uint8_t(code)), font_8x8[size_t(code)]) << code;
        }
        EXPECT_EQ(glyph_in(charset::cp437, uint8_t(code)), font_8x8[size_t(code)]) << code;
    }
}

class CharsetChoice : public ::testing::Test {
protected:
    void SetUp() override {
        start_fresh();
        install_recording_driver();
    }
    void TearDown() override { start_fresh(); }

    // Whether ß's code, drawn now, shows the glyph of the character set.
    bool draws_in(charset set) {
        put_char(0, 0, 0, 225, 15, 0);
        const glyph& rows = glyph_in(set, 225);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (test::frame_pixel(x, y) != ((rows[size_t(y)] & (0x80 >> x)) ? 15 : 0)) return false;
        return true;
    }

    test::temp_dir home;
    test::scoped_env home_env{"HOME", home.str()};
    test::scoped_env config_env{"XDG_CONFIG_HOME", home.str()};
};

// The command line wins over the game list's letter c, which wins over
// Charset= in the settings; code page 437 is the default.
TEST_F(CharsetChoice, TheOptionWinsOverTheGameListWhichWinsOverTheSetting) {
    struct choice_case {
        const char* option;   // --charset, "" when not given
        bool listed_cyrillic;  // the game list gives the game the letter c
        const char* setting;  // Charset=, "" when not stored
        charset shown;
        bool complains;
    };
    const choice_case cases[] = {
        {"", false, "", charset::cp437, false},      {"866", false, "", charset::cp866, false},
        {"", false, "866", charset::cp866, false},   {"437", false, "866", charset::cp437, false},
        {"", true, "", charset::cp866, false},       {"", true, "437", charset::cp866, false},
        {"437", true, "", charset::cp437, false},    {"", false, "1251", charset::cp437, true},
    };
    for (const choice_case& c : cases) {
        SetUp();
        std::vector<const char*> args = {"korvel"};
        if (*c.option) args.insert(args.end(), {"--charset", c.option});
        ASSERT_EQ(parse_command_line(int(args.size()), args.data()).action, command_line_action::run);
        ASSERT_TRUE(write_setting("Charset", c.setting));
        options.cyrillic_font = c.listed_cyrillic;
        choose_charset();
        EXPECT_TRUE(draws_in(c.shown)) << c.option << " " << c.listed_cyrillic << " " << c.setting;
        EXPECT_EQ(console_history().find("settings: Charset=1251 is not 437 or 866; 437 is used") != std::string::npos,
                  c.complains)
            << c.setting;
    }
    const char* bad[] = {"korvel", "--charset", "850"};
    const command_line_result refused = parse_command_line(3, bad);
    EXPECT_EQ(refused.action, command_line_action::error);
    EXPECT_EQ(refused.error, "--charset needs 437 or 866, not 850");
}

}  // namespace
}  // namespace korvel
