// The two palettes and how the run chooses between them.
#include <gtest/gtest.h>

#include "console/console.h"
#include "core/options.h"
#include "driver/command_line.h"
#include "driver/program.h"
#include "driver/settings.h"
#include "graphics/screen.h"
#include "support/recording_driver.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

class Palette : public ::testing::Test {
protected:
    void SetUp() override {
        reset_process_state();
        install_recording_driver();
    }
    void TearDown() override { reset_process_state(); }

    test::temp_dir home;
    test::scoped_env home_env{"HOME", home.str()};
    test::scoped_env config_env{"XDG_CONFIG_HOME", home.str()};
};

bool same(const palette_entry& a, const palette_entry& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// IBM's rule for colour i: bits 2, 1, 0 give two thirds of red, green and
// blue, bit 3 adds a third to all three; brown is dark yellow with its
// green halved.
palette_entry ega_colour(int i) {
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
        EXPECT_TRUE(same(dim, {uint8_t((want.r + 48) / 4), uint8_t((want.g + 48) / 4), uint8_t((want.b + 48) / 4)}))
            << i;
    }
    EXPECT_TRUE(same(palette[6], {42, 21, 0}));  // brown, 0xAA5500 in 8-bit terms
    ASSERT_TRUE(select_palette("korvel"));
    for (int i = 0; i < DIMMED_COLOURS; ++i) EXPECT_TRUE(same(palette[size_t(i)], korvel_colours[size_t(i)])) << i;
    EXPECT_FALSE(select_palette("vga"));
    EXPECT_TRUE(same(palette[6], korvel_colours[6]));
}

struct choice_case {
    const char* option;   // --palette, "" when not given
    const char* setting;  // Palette=, "" when not stored
    bool ega;
    bool complains;
};

class PaletteChoice : public Palette, public ::testing::WithParamInterface<choice_case> {};

TEST_P(PaletteChoice, TheOptionWinsOverTheSettingWhichWinsOverKorvel) {
    const choice_case& c = GetParam();
    std::vector<const char*> args = {"korvel"};
    if (*c.option) args.insert(args.end(), {"--palette", c.option});
    ASSERT_EQ(parse_command_line(int(args.size()), args.data()).action, command_line_action::run);
    if (*c.setting) {
        ASSERT_TRUE(write_setting("Palette", c.setting));
    }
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
