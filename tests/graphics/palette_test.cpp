// The two palettes and how the run chooses between them.
#include <gtest/gtest.h>

#include "console/console.h"
#include "core/options.h"
#include "core/settings.h"
#include "driver/command_line.h"
#include "driver/program.h"
#include "graphics/screen.h"
#include "support/fresh_start.h"
#include "support/recording_driver.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

// Checks the EGA palette against a separately computed one, then checks which palette a run ends
// up with. The fixture starts each test afresh with a recording driver and its own temporary
// folder as home and config folder, so a setting written by one test is not met by the next. Tests
// share the global palette array: selecting a palette changes it in place, so Korvel's colours are
// copied before the switch. The parameterized cases go through command line, stored setting and
// choose_palette, in that order.
class Palette : public ::testing::Test {
protected:
    void SetUp() override {
        start_fresh();
        install_recording_driver();
    }
    void TearDown() override { start_fresh(); }

    // Declared first because both variables below are initialized from home.str().
    test::temp_dir home;
    test::scoped_env home_env{"HOME", home.str()};
    test::scoped_env config_env{"XDG_CONFIG_HOME", home.str()};
};

bool same(const palette_entry& a, const palette_entry& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// IBM's rule for colour i: bits 2, 1, 0 give two thirds of red, green and
// blue, bit 3 adds a third to all three; brown is dark yellow with its
// green halved.
palette_entry ega_colour(int i) {
    // Parts are 6-bit values of 0, 21, 42 or 63. Colour 12, binary 1100, gets red 42 + 21 = 63 and
    // 21 for green and blue.
    auto part = [&](int bit) { return uint8_t(((i >> bit) & 1) * 42 + ((i >> 3) & 1) * 21); };
    palette_entry c{part(2), part(1), part(0)};
    if (i == 6) c.g = 21;
    return c;
}

TEST_F(Palette, EgaGivesTheSixteenEgaColoursAndTheirDimmedTwins) {
    const std::array<palette_entry, PALETTE_SIZE> korvel_colours = palette;
    ASSERT_TRUE(select_palette("ega"));
    ASSERT_EQ(init_graphics(), 0);
    for (int i = 0; i < DIMMED_COLOURS; ++i) {
        const palette_entry want = ega_colour(i);
        EXPECT_TRUE(same(palette[size_t(i)], want)) << i;
        const palette_entry dim = palette[size_t(DIMMED_COLOURS + i)];
        // A quarter of the colour plus three quarters of 16, rounded down: 0, 21, 42 and 63 become
        // 12, 17, 22 and 27.
        EXPECT_TRUE(same(dim, {uint8_t((want.r + 48) / 4), uint8_t((want.g + 48) / 4), uint8_t((want.b + 48) / 4)}))
            << i;
    }
    EXPECT_TRUE(same(palette[6], {42, 21, 0}));
    // The 8-bit colours are IBM's exactly, brown 0xAA5500 included.
    constexpr uint32_t ega_rgb[DIMMED_COLOURS] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                                  0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                                  0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (int i = 0; i < DIMMED_COLOURS; ++i) {
        const rgb8 shown = to_rgb8(palette[size_t(i)]);
        EXPECT_EQ(uint32_t(shown.r) << 16 | uint32_t(shown.g) << 8 | shown.b, ega_rgb[i]) << i;
        // The dimmed twin expands its 6-bit components the same way.
        const palette_entry& dim = palette[size_t(DIMMED_COLOURS + i)];
        const rgb8 dim_shown = to_rgb8(dim);
        // The top two bits are repeated at the bottom, so 63 reaches 255 and 17 gives 68 + 1 = 69.
        auto repeated = [](uint8_t v) { return uint8_t(v << 2 | v >> 4); };
        EXPECT_TRUE(dim_shown.r == repeated(dim.r) && dim_shown.g == repeated(dim.g) &&
                    dim_shown.b == repeated(dim.b))
            << i;
    }
    ASSERT_TRUE(select_palette("korvel"));
    ASSERT_EQ(init_graphics(), 0);
    // Korvel's own colours, dimmed half included, stay four times their 6-bit value.
    for (int i = 0; i < PALETTE_SIZE; ++i) {
        const palette_entry& c = palette[size_t(i)];
        if (i < DIMMED_COLOURS) {
            EXPECT_TRUE(same(c, korvel_colours[size_t(i)])) << i;
        }
        // The expansion goes with the palette: a component of 63 gives 255 under ega but 252 here.
        const rgb8 shown = to_rgb8(c);
        EXPECT_TRUE(shown.r == c.r * 4 && shown.g == c.g * 4 && shown.b == c.b * 4) << i;
    }
    // An unknown name is refused and leaves the selected palette in place.
    EXPECT_FALSE(select_palette("vga"));
    EXPECT_TRUE(same(palette[6], korvel_colours[6]));
}

struct choice_case {
    const char* option;   // --palette, "" when not given
    const char* setting;  // Palette=, "" when not stored
    bool ega;
    // Whether the console must name the bad setting. It stays silent when the option has already
    // decided, as in the row with ega and purple.
    bool complains;
};

class PaletteChoice : public Palette, public ::testing::WithParamInterface<choice_case> {};

TEST_P(PaletteChoice, TheOptionWinsOverTheSettingWhichWinsOverKorvel) {
    const choice_case& c = GetParam();
    std::vector<const char*> args = {"korvel"};
    if (*c.option) args.insert(args.end(), {"--palette", c.option});
    ASSERT_EQ(parse_command_line(int(args.size()), args.data()).action, command_line_action::run);
    // An empty entry writes nothing, so the run meets a missing setting, not an empty one.
    if (*c.setting) {
        ASSERT_TRUE(write_setting("Palette", c.setting));
    }
    // Read before choose_palette, so the rows that expect Korvel check that colour 6 stays as it
    // was.
    const palette_entry korvel_brown = palette[6];
    choose_palette();
    EXPECT_TRUE(same(palette[6], c.ega ? ega_colour(6) : korvel_brown));
    EXPECT_EQ(console_history().find("settings: Palette=" + std::string(c.setting) + " is not korvel or ega") !=
                  std::string::npos,
              c.complains)
        << console_history();
}

INSTANTIATE_TEST_SUITE_P(Table, PaletteChoice,
                         ::testing::Values(choice_case{"", "", false, false}, choice_case{"ega", "", true, false},
                                           choice_case{"", "ega", true, false},
                                           choice_case{"korvel", "ega", false, false},
                                           choice_case{"", "purple", false, true},
                                           choice_case{"ega", "purple", true, false}));

}  // namespace
}  // namespace korvel
