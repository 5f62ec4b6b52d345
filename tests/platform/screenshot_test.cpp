// Print Screen's files: where they go, their names, their pixels, and
// that none is ever written over.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "console/console.h"
#include "core/game_state.h"
#include "graphics/screen.h"
#include "platform/screenshot.h"
#include "support/fresh_start.h"
#include "support/pixels.h"
#include "support/recording_driver.h"
#include "support/run_korvel.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

class Screenshot : public ::testing::Test {
protected:
    void SetUp() override {
        start_fresh();
        install_recording_driver();
        init_graphics();
        // A value from the environment of whoever runs the tests would decide the folder; the
        // cases that want one set it themselves.
        unsetenv("XDG_PICTURES_DIR");
        // The fixture's members, zone among them, are built before SetUp, so TZ is already UTC
        // here and the C library is told to take it up.
        tzset();
    }
    void TearDown() override { start_fresh(); }

    // 2026-12-22 11:02:03 in the test's time zone, UTC.
    static std::time_t moment() {
        // Months count from 0, so 11 is December, and years from 1900. timegm reads the fields as
        // UTC whatever TZ says.
        std::tm t{};
        t.tm_year = 2026 - 1900;
        t.tm_mon = 11;
        t.tm_mday = 22;
        t.tm_hour = 11;
        t.tm_min = 2;
        t.tm_sec = 3;
        return timegm(&t);
    }

    // Declared first because the variables below take their values from it. Members are destroyed
    // in reverse order, so the folder outlives them.
    test::temp_dir home;
    test::scoped_env home_env{"HOME", home.str()};
    test::scoped_env config_env{"XDG_CONFIG_HOME", home.str() + "/config"};
    test::scoped_env zone{"TZ", "UTC"};
};

struct folder_case {
    const char* name;
    const char* user_dirs;  // the line in user-dirs.dirs, or null for no file
    const char* env;        // XDG_PICTURES_DIR, or null
    const char* expected;   // below HOME when it does not begin with "/"
};

class PicturesFolder : public Screenshot, public ::testing::WithParamInterface<folder_case> {};

TEST_P(PicturesFolder, FollowsTheUserDirsFile) {
    const folder_case& c = GetParam();
    if (c.user_dirs) home.write("config/user-dirs.dirs", std::string("# written by xdg-user-dirs-update\n") + c.user_dirs + "\n");
    if (c.env) setenv("XDG_PICTURES_DIR", c.env, 1);
    const std::string expected = c.expected[0] == '/' ? c.expected : home.str() + "/" + c.expected;
    EXPECT_EQ(pictures_folder(), expected);
}

// The line in the file wins over the environment, as Absolute shows with both given. A relative
// path or a file without the pictures line counts as no answer, and Pictures below HOME is what
// remains.
INSTANTIATE_TEST_SUITE_P(
    Table, PicturesFolder,
    ::testing::Values(folder_case{"HomeRelative", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", nullptr, "Bilder"},
                      folder_case{"Absolute", "XDG_PICTURES_DIR=\"/srv/pics\"", "/env/pics", "/srv/pics"},
                      folder_case{"FromTheEnvironment", nullptr, "/env/pics", "/env/pics"},
                      folder_case{"RelativeIsIgnored", "XDG_PICTURES_DIR=\"pics\"", nullptr, "Pictures"},
                      folder_case{"OtherFoldersOnly", "XDG_MUSIC_DIR=\"$HOME/Music\"", nullptr, "Pictures"},
                      folder_case{"Nothing", nullptr, nullptr, "Pictures"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Screenshot, NamesCarryTheGameAndTheLocalTime) {
    const struct {
        const char* id;
        const char* game_dir;
        const char* name;
    } cases[] = {
        {"KQ1", "/games/kq1", "korvel-KQ1-20261222-110203.png"},
        {"", "/games/Demo Quest/", "korvel-Demo_Quest-20261222-110203.png"},
        {"", "fan/quest.ZIP", "korvel-quest-20261222-110203.png"},
        {"", "fan/quest.zip/Quest", "korvel-Quest-20261222-110203.png"},
        {"a/../b", "/games/x", "korvel-a____b-20261222-110203.png"},
        {"", "", "korvel-20261222-110203.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(screenshot_name(c.id, c.game_dir, moment()), c.name) << c.id << c.game_dir;
    // A long name is cut to 32 characters.
    EXPECT_EQ(screenshot_name("", "/games/" + std::string(100, 'n'), moment()),
              "korvel-" + std::string(32, 'n') + "-20261222-110203.png");
}

// The file is the screen as shown (the console over its top rows
// included), each pixel doubled at scale 2.
TEST_F(Screenshot, WritesTheShownScreenScaled) {
    std::strcpy(state.game_id, "DQ");
    fill_rect(0, 0, FRAME_WIDTH - 1, FRAME_HEIGHT - 1, 4);
    fill_rect(10, 100, 10, 100, 14);
    set_console_height(10);
    // The console hangs from its bottom edge: at height 10, row 189 of its layer is the one shown
    // on row 0.
    console_layer()[size_t(FRAME_HEIGHT - 1 - 10) * FRAME_WIDTH] = 15;  // the console pixel shown at (0, 0)
    const std::string path = take_screenshot(2, moment());
    ASSERT_EQ(path, home.str() + "/Pictures/korvel-DQ-20261222-110203.png");
    EXPECT_NE(console_history().find("Screenshot saved: " + path), std::string::npos) << console_history();
    const test::rgb_image image = test::read_png(path);
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 400);
    auto rgb = [](int i) {
        return std::array<uint8_t, 3>{uint8_t(palette[size_t(i)].r * 4), uint8_t(palette[size_t(i)].g * 4),
                                      uint8_t(palette[size_t(i)].b * 4)};
    };
    EXPECT_EQ(image.pixel(0, 0), rgb(15));
    EXPECT_EQ(image.pixel(1, 1), rgb(15));
    // Column 2 of the image is column 1 of the screen, where the console is empty and the picture
    // shows through in its dimmed colour.
    EXPECT_EQ(image.pixel(2, 0), rgb(DIMMED_COLOURS + 4));
    EXPECT_EQ(image.pixel(20, 200), rgb(14));
    EXPECT_EQ(image.pixel(21, 201), rgb(14));
    EXPECT_EQ(image.pixel(22, 200), rgb(4));
    EXPECT_EQ(image.pixel(639, 399), rgb(4));
}

TEST_F(Screenshot, NeverWritesOverAFile) {
    const std::string folder = home.str() + "/Pictures/";
    state.game_dir = "";
    home.write("Pictures/korvel-20261222-110203.png", "keep");
    home.write("Pictures/korvel-20261222-110203-1.png", "keep too");
    // The plain name and -1 are taken, so the first free number is 2. That file then exists
    // itself, and the same moment gives 3.
    EXPECT_EQ(take_screenshot(1, moment()), folder + "korvel-20261222-110203-2.png");
    EXPECT_EQ(take_screenshot(1, moment()), folder + "korvel-20261222-110203-3.png");
    EXPECT_EQ(test::read_file(folder + "korvel-20261222-110203.png"), "keep");
    EXPECT_EQ(test::read_file(folder + "korvel-20261222-110203-1.png"), "keep too");
    EXPECT_EQ(test::read_png(folder + "korvel-20261222-110203-3.png").width, 320);
}

TEST_F(Screenshot, AFolderThatCannotBeCreatedIsSaid) {
    // A plain file stands where a parent folder is needed, so the folder cannot be made.
    home.write("taken", "a file");
    home.write("config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/taken/Pictures\"\n");
    EXPECT_EQ(take_screenshot(2, moment()), "");
    EXPECT_NE(console_history().find("Screenshot not saved: " + home.str() + "/taken/Pictures cannot be created: Not a directory"),
              std::string::npos)
        << console_history();
    // Nothing else appeared: a failed shot does not fall back to the default Pictures folder.
    EXPECT_EQ(test::names_in(home.path()), (std::set<std::string>{"config", "taken"}));
}

}  // namespace
}  // namespace korvel
