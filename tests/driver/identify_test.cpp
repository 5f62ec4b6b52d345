/*
 * Checks how a game is recognised: its file sum is looked up in a configuration list, and the
 * version found there decides how the loader is set up. Each test writes its own list below a
 * temporary home, which the environment variables point to. A lookup also sets global options and
 * prints to the console, so both are prepared anew before each test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "console/console.h"
#include "console/console_commands.h"
#include "core/game_state.h"
#include "core/options.h"
#include "core/status.h"
#include "driver/identify.h"
#include "driver/program.h"
#include "resources/resource_loader.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

class Identify : public ::testing::Test {
protected:
    void SetUp() override {
        reset_process_state();
        register_console_commands();
    }
    void write_config(const std::string& text) { home.write("config/korvel/korvel.conf", text); }

    // Must be declared before the two environment members, whose initialisers call home.str().
    test::temp_dir home;
    test::scoped_env home_env{"HOME", home.str()};
    test::scoped_env config_env{"XDG_CONFIG_HOME", home.str() + "/config"};
};

TEST_F(Identify, ListedGameGivesVersionPropertiesAndTitle) {
    // A line starting with # is no entry, and of two entries with the same sum the first wins. The
    // bracketed letter sets an option and, like the trailing comment, is left out of the title.
    write_config("# 0x1a2b3 0x2089 Old entry\n"
                 "0x1a2b3 0x2917 [A] My Game   # the new one\n"
                 "0x1a2b3 0x2936 Second line with the same sum\n");
    EXPECT_EQ(lookup_game(0x1a2b3), 0x2917);
    EXPECT_EQ(options.amiga_padded, 1);
    EXPECT_EQ(options.agds_mode, 0);
    EXPECT_NE(console_history().find("AGI game detected: My Game\n"), std::string::npos);
}

TEST_F(Identify, NumbersTakeTheirBaseFromTheirPrefix) {
    // A leading 0 means octal, so 070 is 56, while 2917 without a prefix is decimal and not
    // 0x2917. Option letters are case-sensitive: a sets agds_mode, where A sets amiga_padded. They
    // work without a closing bracket too.
    write_config("070 0x2440 [am Octal\n"
                 "1234 2917\n");
    EXPECT_EQ(lookup_game(56), 0x2440);
    EXPECT_EQ(options.agds_mode, 1);
    EXPECT_EQ(options.agi_mouse, 1);
    EXPECT_EQ(lookup_game(1234), 2917);
}

TEST_F(Identify, UnlistedOrMissingListGivesZero) {
    EXPECT_EQ(lookup_game(0x55), 0);  // no file at all
    write_config("0x55\n"             // fewer than two fields
                 "0x56 0x2917 Other\n");
    EXPECT_EQ(lookup_game(0x55), 0);
}

TEST_F(Identify, UserListIsPreferredToTheSystemOne) {
    EXPECT_EQ(configuration_path(), "/etc/korvel.conf");
    // An empty file is enough, since the path is chosen by the list's presence and not by its
    // content.
    write_config("");
    EXPECT_EQ(configuration_path(), home.str() + "/config/korvel/korvel.conf");
}

// Only an absolute XDG_CONFIG_HOME counts; otherwise the user's list is the
// one under HOME, even when the relative folder holds a list of its own.
TEST_F(Identify, UserListUnderHomeWhenXdgConfigHomeIsNotAbsolute) {
    write_config("");
    home.write(".config/korvel/korvel.conf", "");
    // This relative path leads to the folder that does hold a list, so only its not being absolute
    // can rule it out.
    const std::string relative = fs::relative(home.path() / "config", fs::current_path()).string();
    ASSERT_FALSE(relative.empty());
    ASSERT_NE(relative[0], '/');
    for (const std::string& value : {std::string(), relative}) {
        test::scoped_env config{"XDG_CONFIG_HOME", value};
        EXPECT_EQ(configuration_path(), home.str() + "/.config/korvel/korvel.conf") << value;
    }
}

TEST_F(Identify, VersionSetup) {
    const struct { int listed; int agds; int status; int version; } cases[] = {
        {0, 0, STATUS_OK, 0x2917},       // unlisted: the default
        {0x2089, 0, STATUS_OK, 0x2089},
        {0x2936, 0, STATUS_OK, 0x2936},
        {0x2917, 1, STATUS_OK, 0x2440},  // AGDS games always run as 2.440
        {0x2500, 0, STATUS_VERSION, 0x2500},
        {0x3149, 0, STATUS_VERSION, 0x3149},
    };
    for (auto c : cases) {
        options.agds_mode = c.agds;
        // The loader starts with the listed version, and a refused version stays there unchanged.
        v2_loader().version = c.listed;
        EXPECT_EQ(setup_version_v2(c.listed, 0x1234), c.status) << std::hex << c.listed;
        EXPECT_EQ(v2_loader().version, c.version) << std::hex << c.listed;
    }
}

TEST_F(Identify, FileSumAddsEveryByteOfTheFilesPresent) {
    home.write("game/LOGDIR", std::string("\x01\x02\xff", 3));
    home.write("game/object", std::string("\x10", 1));
    state.game_dir = home.str() + "/game";
    // The upper-case LOGDIR is found by its lower-case name, and the absent words.tok adds
    // nothing. Bytes count as unsigned: 1 + 2 + 255 + 16 = 274.
    EXPECT_EQ(file_sum({"logdir", "object", "words.tok"}, false), 0x01u + 0x02 + 0xff + 0x10);
}

}  // namespace
}  // namespace korvel
