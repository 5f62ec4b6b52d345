// The render tool: its command line on a tiny game, and the golden
// renderings of pictures of the shared games.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/file_system.h"
#include "core/game_state.h"
#include "core/status.h"
#include "driver/program.h"
#include "driver/render_tool.h"
#include "graphics/screen.h"
#include "resources/resource_access.h"
#include "resources/resource_loader.h"
#include "support/fresh_start.h"
#include "support/game_folder.h"
#include "support/pixels.h"
#include "support/run_korvel.h"
#include "support/temp_dir.h"
#include "view_compiler.h"

namespace korvel {
namespace {

// The RGB triple the display shows for palette index i.
std::array<uint8_t, 3> rgb_of(int i) {
    // The palette is read at each call, so the answer follows whichever palette is selected at
    // that moment.
    const palette_entry& c = palette[size_t(i)];
    const rgb8 shown = to_rgb8(c);
    return {shown.r, shown.g, shown.b};
}

class RenderTool : public ::testing::Test {
protected:
    // Picture 3 differs between its left and right pixels on the colour screen. Picture 7 leaves
    // the colour screen at 15 and shows 9 only on the priority screen, so a mix-up of the two
    // buffers is seen.
    void SetUp() override {
        start_fresh();
        game.add_resource(RES_PICTURE, 3, {0xF0, 0x01, 0xF6, 0, 0, 3, 0, 0xFF});
        game.add_resource(RES_PICTURE, 7, {0xF2, 0x09, 0xF8, 0, 0, 0xFF});
    }
    // The options must begin with the picture's number or "all", since the switch put in front of
    // them takes the next argument as its value. The game's folder goes last.
    test::run_result render(std::vector<std::string> options) {
        options.insert(options.begin(), "--render-picture");
        options.push_back(game.path());
        return test::run_korvel(options, home.str());
    }
    test::game_folder game;
    test::temp_dir home;
};

struct tool_case {
    const char* name;
    std::vector<std::string> options;
    std::array<uint8_t, 3> left, right;  // colours at (0, 0) and (8, 0)
};

// RenderTool is already a test class, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class RenderToolMode : public RenderTool, public ::testing::WithParamInterface<tool_case> {};

TEST_P(RenderToolMode, WritesTheGameArea) {
    const std::string out = home.str() + "/p.png";
    std::vector<std::string> options = GetParam().options;
    options.insert(options.end(), {"--out", out});
    const auto result = render(options);
    ASSERT_EQ(result.status, 0) << result.output;
    const test::rgb_image picture = test::read_png(out);
    // The game area is 160 pixels wide and each is written twice, which gives 320 in the plain
    // mode as well as in hi-res. Column 8 is therefore game pixel 4, the first past the left
    // colour.
    ASSERT_EQ(picture.width, 320);
    ASSERT_EQ(picture.height, 168);
    EXPECT_EQ(picture.pixel(0, 0), GetParam().left);
    EXPECT_EQ(picture.pixel(7, 0), GetParam().left);  // game pixel 3, twice as wide
    EXPECT_EQ(picture.pixel(8, 0), GetParam().right);
}

// GoogleTest makes these values when it registers the suite, before any test runs, so rgb_of
// answers here with the palette in effect at that time.
INSTANTIATE_TEST_SUITE_P(Modes, RenderToolMode,
                         ::testing::Values(tool_case{"Lores", {"3"}, rgb_of(1), rgb_of(15)},
                                           tool_case{"Hires", {"3", "--hires"}, rgb_of(1), rgb_of(15)},
                                           tool_case{"Priority", {"7", "--priority"}, rgb_of(9), rgb_of(9)},
                                           tool_case{"Colours", {"7"}, rgb_of(15), rgb_of(15)}),
                         [](const auto& info) { return std::string(info.param.name); });

// Neither "made" nor "here" exists beforehand, so the tool has to create both levels. Only the two
// pictures the game has may give files, their numbers padded to three digits.
TEST_F(RenderTool, AllWritesEveryPictureIntoANewFolder) {
    const std::string out = home.str() + "/made/here";
    const auto result = render({"all", "--out", out});
    ASSERT_EQ(result.status, 0) << result.output;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(out))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no fixed order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"pic003.png", "pic007.png"}));
}

TEST_F(RenderTool, MissingPictureGivesStatusSix) {
    const auto result = render({"4", "--out", home.str() + "/p.png"});
    EXPECT_EQ(result.status, STATUS_RESOURCE);
    EXPECT_NE(result.output.find("picture 4"), std::string::npos) << result.output;
    EXPECT_FALSE(std::filesystem::exists(home.str() + "/p.png"));
}

// Only the volume is removed, not the picture's directory entry, so this is a picture that is
// listed but cannot be read, unlike picture 4 above. The error gives the volume's name in capitals
// although the file was vol.0.
TEST_F(RenderTool, UnreadablePictureNamesItsVolume) {
    game.remove_file("vol.0");
    const auto result = render({"3", "--out", home.str() + "/p.png"});
    EXPECT_EQ(result.status, STATUS_RESOURCE);
    EXPECT_EQ(result.errors, "korvel: picture 3: " + join_path(game.path(), "VOL.0") + ": missing\n") << result.output;
}

TEST_F(RenderTool, OutputFolderThatCannotBeMadeGivesStatusFour) {
    // A plain file sits where the folder should go, which is what gives the "Not a directory"
    // reason.
    const std::string taken = home.write("taken", "a file, not a folder");
    const auto result = render({"all", "--out", taken});
    EXPECT_EQ(result.status, STATUS_FILE);
    EXPECT_EQ(result.errors, "korvel: " + taken + ": the folder cannot be created (Not a directory)\n");
}

TEST_F(RenderTool, FolderWithoutAGameGivesStatusThree) {
    // Built by hand because render() would append the folder of the fixture's game; here the empty
    // home stands in its place.
    const auto result = test::run_korvel({"--render-picture", "1", "--out", home.str() + "/p.png", home.str()},
                                         home.str());
    EXPECT_EQ(result.status, STATUS_NO_GAME);
    EXPECT_NE(result.output.find(home.str()), std::string::npos) << result.output;
}

// Each cel of a view as the screen shows it, the loop that mirrors another
// flipped, the transparent pixels in their colour.
TEST_F(RenderTool, AViewGivesAFilePerCelOfEachLoop) {
    // The second row of the first cel is shorter than the first, and the cel still comes out three
    // game pixels wide, so 6 by 2 in the file. Loop 1 holds no cels of its own but must give as
    // many files as loop 0.
    game.add_resource(RES_VIEW, 5, make::compile_view("transparent 14\nkey r red\nkey b blue\n"
                                                      "loop\ncel\n|rb.|\n|r|\ncel\n|bb|\nloop mirror 0\n"));
    const std::string out = home.str() + "/cels";
    const auto result = test::run_korvel({"--render-view", "5", "--out", out, game.path()}, home.str());
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(test::names_in(out), (std::set<std::string>{"view_5_loop_0_cel_0.png", "view_5_loop_0_cel_1.png",
                                                          "view_5_loop_1_cel_0.png", "view_5_loop_1_cel_1.png"}));
    using rgb = std::array<uint8_t, 3>;
    // The first cel's top row reads red, blue, transparent, that is 4, 1, 14; its mirror must read
    // 14, 1, 4. The mirror of the second cel is checked by name only, as two blue pixels look the
    // same flipped.
    const struct {
        const char* file;
        int width, height;
        std::vector<rgb> top_row;  // one colour a game pixel
    } cels[] = {
        {"view_5_loop_0_cel_0.png", 6, 2, {rgb_of(4), rgb_of(1), rgb_of(14)}},
        {"view_5_loop_0_cel_1.png", 4, 1, {rgb_of(1), rgb_of(1)}},
        {"view_5_loop_1_cel_0.png", 6, 2, {rgb_of(14), rgb_of(1), rgb_of(4)}},
    };
    for (const auto& cel : cels) {
        const test::rgb_image image = test::read_png(out + "/" + cel.file);
        ASSERT_EQ(image.width, cel.width) << cel.file;
        ASSERT_EQ(image.height, cel.height) << cel.file;
        // Game pixel x covers the columns 2x and 2x + 1, so pixel 2 of the first cel is checked at
        // 4 and 5.
        for (size_t x = 0; x < cel.top_row.size(); ++x) {
            EXPECT_EQ(image.pixel(int(2 * x), 0), cel.top_row[x]) << cel.file << " pixel " << x;
            EXPECT_EQ(image.pixel(int(2 * x + 1), 0), cel.top_row[x]) << cel.file << " pixel " << x;
        }
    }
}

// 256 is one past the highest number and "two" is no number, so both are refused as arguments; 9
// is a valid number, but the fixture's game has no views.
TEST_F(RenderTool, AViewTheGameLacksIsNamed) {
    const struct {
        const char* view;
        int status;
        std::string error;
    } cases[] = {
        {"256", STATUS_NO_GAME, "korvel: --render-view needs a view number from 0 to 255\n"},
        {"two", STATUS_NO_GAME, "korvel: --render-view needs a view number from 0 to 255\n"},
        {"9", STATUS_RESOURCE, "korvel: view 9 is not in the game in " + game.path() + "\n"},
    };
    for (const auto& c : cases) {
        const auto result = test::run_korvel({"--render-view", c.view, "--out", home.str() + "/cels", game.path()},
                                             home.str());
        EXPECT_EQ(result.status, c.status) << c.view;
        // Only the first line is compared, so more text may follow it. Without a newline, find
        // gives npos, npos + 1 wraps to 0 and the empty string fails the comparison.
        EXPECT_EQ(result.errors.substr(0, result.errors.find('\n') + 1), c.error) << c.view;
        EXPECT_FALSE(std::filesystem::exists(home.str() + "/cels")) << c.view;
    }
}

TEST_F(RenderTool, AFileThatCannotBeWrittenGivesStatusFour) {
    // One way for a write to fail: the file the error must name, the system's reason for it, and
    // whether p.png may be in the out folder afterwards.
    struct write_case {
        const char* what;
        std::vector<std::string> options;
        test::run_limits limits;
        std::string named, reason;
        bool picture_written;
    };
    const std::string out = home.str() + "/out/p.png";
    std::filesystem::create_directory(home.path() / "out");
    // In the last case the picture itself is written and only the log fails, yet the run must
    // still end with STATUS_FILE.
    const write_case cases[] = {
        {"missing folder", {"3", "--out", home.str() + "/none/p.png"}, {}, home.str() + "/none/p.png",
         std::strerror(ENOENT), false},
        {"full device", {"3", "--out", "/dev/full"}, {}, "/dev/full", std::strerror(ENOSPC), false},
        {"full disk", {"3", "--out", out}, {512}, out, std::strerror(EFBIG), false},
        {"log on a full device", {"3", "--out", out, "--log", "/dev/full"}, {}, "/dev/full", std::strerror(ENOSPC),
         true},
    };
    // Without a device that refuses every write, two of the cases would prove nothing, so the test
    // stops here.
    ASSERT_TRUE(test::full_device_present()) << "/dev/full is not the full device here";
    for (const write_case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = c.options;
        args.insert(args.begin(), "--render-picture");
        args.push_back(game.path());
        const auto result = test::run_korvel(args, home.str(), c.limits);
        EXPECT_EQ(result.status, STATUS_FILE) << result.output;
        EXPECT_NE(result.output.find("korvel: " + c.named + ": cannot be written: " + c.reason), std::string::npos)
            << result.output;
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(home.path() / "out"))
            names.push_back(entry.path().filename().string());
        // The whole folder is compared, not just p.png, so a half-written picture or a leftover
        // temporary file fails the case too.
        EXPECT_EQ(names, c.picture_written ? std::vector<std::string>{"p.png"} : std::vector<std::string>{});
        // The next case must find the folder empty. Removing a file that is not there is no error,
        // so this holds for the failed cases too.
        std::filesystem::remove(out);
    }
}

struct golden_case {
    const char* game;
    int picture;
    const char* mode;  // "", "hires" or "priority"
};

// Gives both the golden's file name and the test's name, such as demoquest_pic005_hires, or
// demoquest_pic002 when the mode is empty. It must stay unique and keep to letters, digits and
// underscores, which GoogleTest requires; a change here also changes which files are looked for.
std::string golden_name(const golden_case& c) {
    char name[64];
    std::snprintf(name, sizeof name, "%s_pic%03d%s%s", c.game, c.picture, *c.mode ? "_" : "", c.mode);
    return name;
}

// GoogleTest finds this by its argument's type and prints the name in place of the struct's raw
// bytes.
void PrintTo(const golden_case& c, std::ostream* out) { *out << golden_name(c); }

// The goldens sit beside this file, under golden/.
std::filesystem::path golden_dir() { return std::filesystem::path(__FILE__).parent_path() / "golden"; }

class GoldenPicture : public ::testing::TestWithParam<golden_case> {};

// Our own renderings, checked by eye when they were made; any change in the
// decoder's output shows up here pixel by pixel.
TEST_P(GoldenPicture, RendersAsBefore) {
    start_fresh();
    std::string folder = test::shared_game(GetParam().game);
    if (folder.empty()) GTEST_SKIP() << "../shared/games/" << GetParam().game << " is not there";
    const std::string golden = (golden_dir() / (golden_name(GetParam()) + ".png")).string();
    const test::rgb_image expected = test::read_png(golden);
    ASSERT_FALSE(expected.rgb.empty()) << golden;
    ASSERT_EQ(detect_game(&folder), STATUS_OK);
    ASSERT_EQ(current_loader()->init(), STATUS_OK);
    ASSERT_EQ(render_picture(GetParam().picture), STATUS_OK);
    const std::string mode = GetParam().mode;
    // Drawn in this process rather than by a run of the tool: the image holds palette indices, one
    // a pixel, while the golden holds RGB, so rgb_of has to bridge the two.
    const std::vector<uint8_t> image = game_area_image(mode == "hires", mode == "priority");
    // The sizes must agree before the loop, which turns an index into a position by the golden's
    // width: at 320 across, index 321 is column 1 of row 1.
    ASSERT_EQ(size_t(expected.width) * size_t(expected.height), image.size()) << golden;
    int differing = 0, first = -1;
    for (size_t i = 0; i < image.size(); ++i) {
        if (rgb_of(image[i]) == expected.pixel(int(i) % expected.width, int(i) / expected.width)) continue;
        // All differences are counted but only the first is kept, so a broken decoder gives one
        // message and not thousands.
        if (first < 0) first = int(i);
        ++differing;
    }
    EXPECT_EQ(differing, 0) << "first at (" << first % 320 << ", " << first / 320 << ")";
}

// With --palette ega every pixel shows the EGA colour of the index it
// shows in Korvel's colours: the same picture, IBM's sixteen colours only.
TEST(RenderToolPalette, EgaDrawsTheSamePictureInTheSixteenEgaColours) {
    start_fresh();
    const std::string folder = test::shared_game("origin");
    if (folder.empty()) GTEST_SKIP() << "../shared/games/origin is not there";
    test::temp_dir home;
    test::rgb_image images[2];
    // Each run chooses its palette in a process of its own, so the palette of this process is
    // still unchanged when the runs are done.
    for (int i = 0; i < 2; ++i) {
        const std::string out = home.str() + "/p" + std::to_string(i) + ".png";
        const auto result = test::run_korvel(
            {"--render-picture", "1", "--out", out, "--palette", i == 0 ? "korvel" : "ega", folder}, home.str());
        ASSERT_EQ(result.status, 0) << result.output;
        images[i] = test::read_png(out);
        ASSERT_EQ(images[i].rgb.size(), size_t(320 * 168 * 3));
    }
    std::array<std::array<uint8_t, 3>, 16> korvel_rgb, ega_rgb;
    // This table must be filled before select_palette, after which rgb_of answers with the EGA
    // colours.
    for (int c = 0; c < 16; ++c) korvel_rgb[size_t(c)] = rgb_of(c);
    ASSERT_TRUE(select_palette("ega"));
    for (int c = 0; c < 16; ++c) ega_rgb[size_t(c)] = rgb_of(c);
    std::set<int> used;
    for (int y = 0; y < 168; ++y) {
        for (int x = 0; x < 320; ++x) {
            // The first picture's colour is turned back into its index, which then picks the
            // colour due in the second: a pixel equal to korvel_rgb[4] must be ega_rgb[4] there.
            // This needs sixteen different colours in the first table, as find stops at the first
            // match.
            const auto at = std::find(korvel_rgb.begin(), korvel_rgb.end(), images[0].pixel(x, y));
            ASSERT_NE(at, korvel_rgb.end()) << x << ", " << y;
            const size_t colour = size_t(at - korvel_rgb.begin());
            ASSERT_EQ(images[1].pixel(x, y), ega_rgb[colour]) << x << ", " << y << ": colour " << colour;
            used.insert(int(colour));
        }
    }
    // A blank picture would pass the loop above, so at least five colours must have been seen.
    EXPECT_GT(used.size(), 4u);
    start_fresh();
}

// Each game has one case per mode: plain, hires and priority. A new case needs its PNG under
// golden/, or the test fails before it draws.
INSTANTIATE_TEST_SUITE_P(SharedGames, GoldenPicture,
                         ::testing::Values(golden_case{"demoquest", 2, ""}, golden_case{"demoquest", 5, "hires"},
                                           golden_case{"demoquest", 2, "priority"}, golden_case{"ltec", 10, ""},
                                           golden_case{"ltec", 20, "hires"}, golden_case{"ltec", 10, "priority"},
                                           golden_case{"buddhies", 2, ""}, golden_case{"buddhies", 8, "hires"},
                                           golden_case{"buddhies", 2, "priority"}, golden_case{"origin", 6, ""},
                                           golden_case{"origin", 1, "hires"}, golden_case{"origin", 6, "priority"},
                                           golden_case{"rita", 2, ""}, golden_case{"rita", 2, "hires"},
                                           golden_case{"rita", 2, "priority"}),
                         [](const auto& info) { return golden_name(info.param); });

}  // namespace
}  // namespace korvel
