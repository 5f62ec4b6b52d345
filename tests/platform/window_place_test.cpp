// Where the window opens: the place it had when it last closed, kept in the
// settings, within the screens there are; the command line wins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "core/settings.h"
#include "platform/window_place.h"
#include "support/fresh_start.h"
#include "support/run_korvel.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

// Two screens side by side, the second one smaller and lower.
const std::vector<screen_area> SCREENS = {{0, 0, 1920, 1080}, {1920, 200, 1280, 1024}};

// One call of choose_window_place with its expected answer. Empty braces for a position mean that
// the window system chooses it, which differs from the real position 0,0.
struct place_case {
    const char* what;
    remembered_window remembered;
    window_request request;
    std::vector<screen_area> screens;
    window_place expected;
};

// Adds nothing of its own; it only ties the tests below to the type of their parameter.
class ChooseWindowPlace : public testing::TestWithParam<place_case> {};

TEST_P(ChooseWindowPlace, KeepsWhatTheScreensCanShow) {
    const place_case& c = GetParam();
    EXPECT_EQ(choose_window_place(c.remembered, c.request, c.screens), c.expected) << c.what;
}

// The second screen ends at 1920 + 1280 = 3200, so a window at x 3136 still shows 64 columns and
// keeps its place, while at 3137 it shows 63 and loses it. In the gap row the top is 200 - 600 +
// 63 = -337 and the bottom 263, just 63 rows into that screen, which is again too little. Scales
// multiply 320x240: 3 gives 960x720 and 8 gives 2560x1920. The tests are named by row index, so a
// row inserted in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Table, ChooseWindowPlace,
    testing::Values(
        place_case{"nothing remembered: the scale's window where the system puts it", {}, {3}, SCREENS,
                   {960, 720, {}, {}, false}},
        place_case{"remembered on the second screen", {800, 600, 2000, 300, true}, {}, SCREENS,
                   {800, 600, 2000, 300, true}},
        place_case{"just inside the second screen's right edge", {800, 600, 3200 - 64, 300, false}, {}, SCREENS,
                   {800, 600, 3136, 300, false}},
        place_case{"off every screen: the place goes, the size stays", {800, 600, 3200 - 63, 300, false}, {}, SCREENS,
                   {800, 600, {}, {}, false}},
        place_case{"in the gap above the second screen", {800, 600, 2000, 200 - 600 + 63, false}, {}, SCREENS,
                   {800, 600, {}, {}, false}},
        place_case{"left of the first screen", {800, 600, -800, 10, false}, {}, SCREENS, {800, 600, {}, {}, false}},
        place_case{"too small: scale 1's window", {100, 50, 10, 10, false}, {}, SCREENS, {320, 240, 10, 10, false}},
        place_case{"too large: the largest screen", {9000, 9000, 0, 0, false}, {}, SCREENS,
                   {1920, 1080, 0, 0, false}},
        place_case{"no screen known: at most scale 8's window, no place", {9000, 9000, 0, 0, false}, {}, {},
                   {2560, 1920, {}, {}, false}},
        place_case{"--scale: its size, and a window", {800, 600, 100, 100, true}, {1, true, false}, SCREENS,
                   {320, 240, 100, 100, false}},
        place_case{"--fullscreen over a remembered window", {800, 600, 100, 100, false}, {2, false, true}, SCREENS,
                   {800, 600, 100, 100, true}},
        place_case{"--scale and --fullscreen", {800, 600, 100, 100, false}, {4, true, true}, SCREENS,
                   {1280, 960, 100, 100, true}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Points the settings at a scratch folder, so that these tests neither read nor change the
// settings of whoever runs them.
class RememberedWindow : public testing::Test {
protected:
    // The members are built before this runs, so both variables already point at the scratch
    // folder when the fresh start happens.
    void SetUp() override { start_fresh(); }
    // Must stay declared before the two variables, which take their value from it; members are
    // built in this order and destroyed in reverse.
    test::temp_dir home;
    test::scoped_env home_env{"HOME", home.str()};
    // This is the folder itself, which is why the settings file is written as korvel/settings
    // below.
    test::scoped_env config_env{"XDG_CONFIG_HOME", home.str()};
};

// What closing writes, the next start reads back to the same place; the
// keys are described at the top of the file, and other keys stay.
TEST_F(RememberedWindow, RoundTripsThroughTheSettings) {
    // A key that remember_window has no business with, written first so that the check of the file
    // can show it survived.
    ASSERT_TRUE(write_setting("Palette", "ega"));
    // The negative x puts the window on a screen left of the main one, from -1500 to -500, so the
    // sign has to survive being written as text and read back.
    const window_place closed{1000, 700, -1500, 40, true};
    remember_window(closed);
    const std::vector<screen_area> left_and_main = {{-1920, 0, 1920, 1080}, {0, 0, 1920, 1080}};
    EXPECT_EQ(choose_window_place(read_remembered_window(), {}, left_and_main), closed);
    // The left screen is gone: the same size, where the system puts it.
    EXPECT_EQ(choose_window_place(read_remembered_window(), {}, {left_and_main[1]}),
              (window_place{1000, 700, {}, {}, true}));
    // The lines searched for begin with a line break, so "Fullscreen=on" has to start a line of
    // its own and cannot be matched inside the "# Fullscreen=" description.
    const std::string text = test::read_file(settings_path());
    for (const char* line : {"\n# WindowSize=", "\n# WindowPosition=", "\n# Fullscreen=", "\nFullscreen=on\n",
                             "\nWindowPosition=-1500,40\n", "\nWindowSize=1000x700\n", "\nPalette=ega\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in " << text;
    // A window whose place the window system chose keeps the place remembered.
    remember_window({640, 480, {}, {}, false});
    // The second call had no position to give, so the one from the first call stays, while the
    // size and the full-screen state are replaced.
    EXPECT_EQ(read_setting("WindowPosition"), "-1500,40");
    EXPECT_EQ(read_setting("WindowSize"), "640x480");
    EXPECT_EQ(read_setting("Fullscreen"), "off");
}

TEST_F(RememberedWindow, UnusableValuesAreSaidAndLeftOut) {
    // Each value is wrong in its own way: a space in place of the x, a letter for a number, and a
    // word other than on or off.
    home.write("korvel/settings", "WindowSize=640 480\nWindowPosition=10,y\nFullscreen=yes\n");
    const remembered_window remembered = read_remembered_window();
    EXPECT_FALSE(remembered.w || remembered.h || remembered.x || remembered.y || remembered.fullscreen);
    // Each message quotes the value as it was written, so the user can find it in the file.
    for (const char* line : {"settings: WindowSize=640 480 is not a size such as 640x480; it is not used\n",
                             "settings: WindowPosition=10,y is not a place such as 100,50; it is not used\n",
                             "settings: Fullscreen=yes is not on or off; it is not used\n"})
        EXPECT_NE(console_history().find(line), std::string::npos) << line << console_history();
    // A zero width spoils the whole size even though 480 alone would do. The position on the next
    // line is judged separately, and its negative numbers are valid.
    home.write("korvel/settings", "WindowSize=0x480\nWindowPosition=-5,-7\n");
    EXPECT_FALSE(read_remembered_window().w);
    EXPECT_EQ(read_remembered_window().x, -5);
}

}  // namespace
}  // namespace korvel
