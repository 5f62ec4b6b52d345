/*
 * Checks how a game is recognised: a byte sum over its files is looked up in a list of games, and
 * the line found gives the interpreter version, the option flags and the title. Some tests drive
 * single steps (the sum, the lookup, the version setup), while others run detect_game on version 3
 * folders packed on the spot. The loader, options and state are globals, so the fixture resets
 * them before each test and points HOME and XDG_CONFIG_HOME into a temporary folder. The later
 * fixture builds on the first and tests writing titles back into the player's list.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/console.h"
#include "console/console_commands.h"
#include "core/game_state.h"
#include "core/options.h"
#include "core/status.h"
#include "resources/identify.h"
#include "driver/program.h"
#include "logic/command_table.h"
#include "resources/resource_access.h"
#include "resources/resource_loader.h"
#include "support/fresh_start.h"
#include "support/game_folder.h"
#include "logic_compiler.h"
#include "support/run_korvel.h"
#include "support/temp_dir.h"
#include "support/v3_folder.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

// The members depend on their order: home is built first because both environment overrides take
// their value from it, and it is destroyed last, after the variables have been released.
class Identify : public ::testing::Test {
protected:
    void SetUp() override {
        start_fresh();
        register_console_commands();
    }
    // Replaces the whole list, so a test can call it again to start from different lines. The path
    // is the one configuration_path() yields under the XDG_CONFIG_HOME set below.
    void write_config(const std::string& text) { home.write("config/korvel/korvel.conf", text); }

    test::temp_dir home;
    test::scoped_env home_env{"HOME", home.str()};
    test::scoped_env config_env{"XDG_CONFIG_HOME", home.str() + "/config"};
};

TEST_F(Identify, ListedGameGivesVersionPropertiesAndTitle) {
    write_config("# 0x1a2b3 0x2089 Old entry\n"
                 "0x1a2b3 0x2917 [A] My Game   # the new one\n"
                 "0x1a2b3 0x2936 Second line with the same sum\n");
    // The first line is a comment despite holding the same sum, so 0x2089 is not taken. Of the two
    // live lines the earlier one wins, giving 0x2917 rather than 0x2936.
    EXPECT_EQ(lookup_game(0x1a2b3), 0x2917);
    EXPECT_EQ(options.amiga_padded, 1);
    EXPECT_EQ(options.agds_mode, 0);
    EXPECT_EQ(options.cyrillic_font, 0);
    // The title ends before the "#", and the blanks in front of it go too: the newline in the
    // expected text follows "Game" directly.
    EXPECT_NE(console_history().find("AGI game detected: My Game\n"), std::string::npos);
}

TEST_F(Identify, NumbersTakeTheirBaseFromTheirPrefix) {
    // The flags count even though the bracket is never closed: a, m and c each set one option
    // below.
    write_config("070 0x2440 [amc Octal\n"
                 "1234 2917\n");
    // The leading 0 makes "070" octal, 7 * 8 = 56. On the other line nothing is prefixed, so the
    // version comes out as decimal 2917, not 0x2917.
    EXPECT_EQ(lookup_game(56), 0x2440);
    EXPECT_EQ(options.agds_mode, 1);
    EXPECT_EQ(options.agi_mouse, 1);
    EXPECT_EQ(options.cyrillic_font, 1);
    EXPECT_EQ(lookup_game(1234), 2917);
}

TEST_F(Identify, UnlistedOrMissingListGivesZero) {
    EXPECT_EQ(lookup_game(0x55), 0);  // no file at all
    // A line holding a sum but no version counts as no entry, and the lookup does not borrow the
    // version from the line after it.
    write_config("0x55\n"             // fewer than two fields
                 "0x56 0x2917 Other\n");
    EXPECT_EQ(lookup_game(0x55), 0);
}

TEST_F(Identify, UserListIsPreferredToTheSystemOne) {
    EXPECT_EQ(configuration_path(), "/etc/korvel.conf");
    // An empty file is enough: the choice between the two paths depends on the list being there,
    // not on what it holds.
    write_config("");
    EXPECT_EQ(configuration_path(), home.str() + "/config/korvel/korvel.conf");
}

// Only an absolute XDG_CONFIG_HOME counts; otherwise the user's list is the
// one under HOME, even when the relative folder holds a list of its own.
TEST_F(Identify, UserListUnderHomeWhenXdgConfigHomeIsNotAbsolute) {
    write_config("");
    home.write(".config/korvel/korvel.conf", "");
    // This relative path leads to the very folder that holds the first list. If relative values
    // were accepted, that list would be found and the test would fail.
    const std::string relative = fs::relative(home.path() / "config", fs::current_path()).string();
    ASSERT_FALSE(relative.empty());
    ASSERT_NE(relative[0], '/');
    for (const std::string& value : {std::string(), relative}) {
        test::scoped_env config{"XDG_CONFIG_HOME", value};
        EXPECT_EQ(configuration_path(), home.str() + "/.config/korvel/korvel.conf") << value;
    }
}

// Each row gives the listed version and AGDS flag going in, then the status and the loader's
// version coming out. A refused version stays in the loader unchanged, as with 0x2500.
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
        // Both globals are set anew for each row, since setup reads and changes shared state and a
        // row must not inherit the 0x2440 left by the AGDS one.
        options.agds_mode = c.agds;
        v2_loader().version = c.listed;
        EXPECT_EQ(setup_version_v2(c.listed, 0x1234), c.status) << std::hex << c.listed;
        EXPECT_EQ(v2_loader().version, c.version) << std::hex << c.listed;
    }
}

TEST_F(Identify, FileSumAddsEveryByteOfTheFilesPresent) {
    home.write("game/LOGDIR", std::string("\x01\x02\xff", 3));
    home.write("game/object", std::string("\x10", 1));
    state.game_dir = home.str() + "/game";
    // The file on disk is LOGDIR, so names match in any case. Bytes count as unsigned, 1 + 2 + 255
    // + 16 = 274, and the absent words.tok adds nothing.
    EXPECT_EQ(file_sum({"logdir", "object", "words.tok"}, false), 0x01u + 0x02 + 0xff + 0x10);
}

// A version 3 game with its file names in the prefix's case.
struct packed_game {
    // with_logic fills v2 and hands back the same object, so the game has its content before v3
    // packs it.
    explicit packed_game(const std::string& prefix) : v3(with_logic(v2), prefixed(prefix)) {}
    static test::game_folder& with_logic(test::game_folder& game) {
        game.add_resource(RES_LOGIC, 0, assemble_logic("return"));
        game.add_words({{"look", 20}});
        game.add_objects({{"key", 4}});
        return game;
    }
    static pack::pack_options prefixed(const std::string& prefix) {
        pack::pack_options options;
        options.prefix = prefix;
        return options;
    }
    // Must stay declared before v3: members are initialised in declaration order, and v3 is built
    // from this one.
    test::game_folder v2;
    test::v3_folder v3;
};

// Gives the sum in the form a list line starts with. The longest result, "0x" and eight digits
// with the terminator, takes 11 of the 16 bytes.
std::string hex_sum(uint32_t sum) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", sum);
    return text;
}

uint32_t byte_sum(const test::bytes& data) {
    uint32_t sum = 0;
    for (const uint8_t b : data) sum += b;
    return sum;
}

TEST_F(Identify, VersionThreeSumCoversWordsObjectAndDirectoryInAnyCase) {
    const packed_game lower("abc"), upper("ABC");
    ASSERT_EQ(lower.v3.status(), STATUS_OK) << lower.v3.report().error;
    const std::string lower_folder = lower.v3.path(), upper_folder = upper.v3.path();
    ASSERT_EQ(detect_game(&lower_folder), STATUS_OK);
    // Kept now because the next detect_game overwrites state.crc.
    const uint32_t lower_sum = state.crc;
    ASSERT_EQ(detect_game(&upper_folder), STATUS_OK);
    EXPECT_EQ(current_loader()->format, 3);
    EXPECT_EQ(state.crc, lower_sum);
    // The expected value is added up from the packed files themselves, independently of file_sum.
    // The prefix is part of a file name only, so "abc" and "ABC" give the same sum.
    EXPECT_EQ(lower_sum, byte_sum(lower.v3.read("words.tok")) + byte_sum(lower.v3.read("object")) +
                             byte_sum(lower.v3.read("abcdir")));
}

TEST_F(Identify, VersionThreeSetup) {
    const struct {
        const char* line;  // after the sum; "" leaves the game unlisted
        int status;
        int version;
        int hold_key_args;
        int agds, amiga;
        const char* console;
    } cases[] = {
        {"", STATUS_OK, 0x3149, 0, 0, 0, "Unknown v3 Sierra game: "},
        {"0x3086 Early", STATUS_OK, 0x3086, 1, 0, 0, "AGI game detected: Early\n"},
        {"0x3149 [aA] Both", STATUS_OK, 0x3149, 0, 1, 1, "AGI game detected: Both\n"},
        {"0x2917 Wrong layout", STATUS_VERSION, 0x2917, 0, 0, 0, "Error: cannot setup for unknown version\n"},
    };
    const packed_game game("kv");
    const std::string folder = game.v3.path();
    // This first detection only serves to learn the sum that the list lines below must carry.
    ASSERT_EQ(detect_game(&folder), STATUS_OK);
    const uint32_t sum = state.crc;
    for (const auto& c : cases) {
        // Clears the options, console text and loader state of the previous row. The list has to
        // be written before detect_game, which reads it; the unlisted row writes an empty one.
        start_fresh();
        register_console_commands();
        write_config(*c.line ? hex_sum(sum) + " " + c.line + "\n" : "");
        EXPECT_EQ(detect_game(&folder), c.status) << c.line;
        EXPECT_EQ(current_loader()->format, 3) << c.line;
        EXPECT_EQ(current_loader()->version, c.version) << c.line;
        // An unlisted game runs as 0x3149 but its listed version stays 0, which keeps "not in a
        // list" distinguishable from "listed as 0x3149".
        EXPECT_EQ(state.listed_version, *c.line ? c.version : 0) << c.line;
        EXPECT_EQ(options.agds_mode, c.agds) << c.line;
        EXPECT_EQ(options.amiga_padded, c.amiga) << c.line;
        EXPECT_TRUE(console_history().find(c.console) != std::string::npos) << c.line << "\n" << console_history();
        if (c.status != STATUS_OK) {
            EXPECT_EQ(current_loader()->failure, folder + ": the configuration list sets interpreter version 2.917, "
                                                         "which Korvel cannot emulate");
            continue;
        }
        // Detection alone already adjusts the command table to the version: hold.key takes one
        // argument under 0x3086 and none under 0x3149, before anything is loaded.
        EXPECT_EQ(action_command(find_action("hold.key")).arg_count, c.hold_key_args) << c.line;
        ASSERT_EQ(load_game(), STATUS_OK) << c.line;
        const std::string history = console_history();
        EXPECT_NE(history.find("Emulating Sierra AGI v" + version_text(c.version) + "\n"), std::string::npos);
        EXPECT_EQ(history.find("AGDS mode enabled.\n") != std::string::npos, c.agds == 1) << c.line;
        EXPECT_EQ(history.find("Amiga padded game detected.\n") != std::string::npos, c.amiga == 1) << c.line;
        unload_game();
    }
}

TEST_F(Identify, VersionTextOfBothLayouts) {
    EXPECT_EQ(version_text(0x3149), "3.002.149");
    EXPECT_EQ(version_text(0x3086), "3.002.086");
    EXPECT_EQ(version_text(0x2917), "2.917");
}

// The list shipped with Korvel knows the shared fan games; the player's own
// list is read first.
TEST_F(Identify, ShippedListComesAfterThePlayersOwn) {
    const std::vector<std::string> paths = configuration_paths();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0], configuration_path());
    ASSERT_FALSE(paths[1].empty()) << "korvel.conf is not beside the program";
    std::ifstream shipped(paths[1]);
    std::string line;
    uint32_t listed_sum = 0;
    // Takes the sum of the first line that is neither empty nor a comment. Base 0 lets stoul
    // follow the 0x prefix, and it stops at the blank before the version.
    while (std::getline(shipped, line) && listed_sum == 0)
        if (!line.empty() && line[0] != '#') listed_sum = uint32_t(std::stoul(line, nullptr, 0));
    ASSERT_NE(listed_sum, 0u);
    // Asked before the player's list exists, so this answer can only come from the shipped one;
    // the same sum is then listed again with another version to show which list wins.
    EXPECT_EQ(lookup_game(listed_sum), 0x2917);
    write_config(hex_sum(listed_sum) + " 0x2936 Mine\n");
    EXPECT_EQ(lookup_game(listed_sum), 0x2936);
}

}  // namespace
}  // namespace korvel

namespace korvel {
namespace {

// Adds reading back the player's list, at the same path write_config uses, so tests can compare
// the exact text that list_game leaves.
class OwnList : public Identify {
protected:
    std::string own_list() const { return test::read_file(home.file("config/korvel/korvel.conf")); }
};

// A title given to a game goes into the player's own list, on the line of
// its sum; the other lines stay as they were, and the shipped list still
// counts once the player's list exists.
TEST_F(OwnList, ATitleReplacesTheGamesLineAndKeepsTheRest) {
    ASSERT_FALSE(fs::exists(home.file("config/korvel/korvel.conf")));
    const std::vector<std::string> paths = configuration_paths();
    ASSERT_FALSE(paths[1].empty()) << "korvel.conf is not beside the program";
    std::istringstream shipped(test::read_file(paths[1]));
    uint32_t shipped_sum = 0;
    for (std::string line; std::getline(shipped, line) && shipped_sum == 0;)
        if (line.starts_with("0x")) shipped_sum = uint32_t(std::stoul(line, nullptr, 0));
    ASSERT_NE(shipped_sum, 0u);
    std::string problem;
    // With no list of the player's yet, list_game creates one with its heading. The game is in
    // neither list, so it gets 0x2917; passing true instead, as further down, gives 0x3149.
    ASSERT_TRUE(list_game(0x4242, false, "mygame_dir", problem)) << problem;
    EXPECT_TRUE(own_list().starts_with("# Your own list of games")) << own_list();
    EXPECT_NE(own_list().find("\n0x4242 0x2917 mygame_dir\n"), std::string::npos) << own_list();
    EXPECT_EQ(lookup_game(0x4242), 0x2917);
    EXPECT_EQ(lookup_game(shipped_sum), 0x2917);
    EXPECT_EQ(listed_title(shipped_sum).value_or("").empty(), false);

    // The "-1" line has the same sum but is passed over, so the title lands on the next one, which
    // keeps its 0x2089 and [A]. The last line lacks a newline here and gains one when the list is
    // rewritten.
    write_config("# mine\n0x11 0x2936 First\n0x4242 -1 skipped\n0x4242 0x2089 [A] Old name\n0x12 0x2440 Last");
    ASSERT_TRUE(list_game(0x4242, false, "New name", problem)) << problem;
    EXPECT_EQ(own_list(), "# mine\n0x11 0x2936 First\n0x4242 -1 skipped\n0x4242 0x2089 [A] New name\n0x12 0x2440 Last\n");
    EXPECT_EQ(listed_title(0x4242), "New name");
    EXPECT_EQ(lookup_game(0x4242), 0x2089);
    EXPECT_EQ(options.amiga_padded, 1);

    // A game the shipped list knows keeps its version; a version 3 game
    // unlisted gets the version it runs as.
    ASSERT_TRUE(list_game(shipped_sum, false, "Renamed", problem)) << problem;
    ASSERT_TRUE(list_game(0x5151, true, "Three", problem)) << problem;
    EXPECT_TRUE(own_list().ends_with("\n" + hex_sum(shipped_sum) + " 0x2917 Renamed\n0x5151 0x3149 Three\n"))
        << own_list();
    EXPECT_EQ(listed_title(shipped_sum), "Renamed");
}

TEST_F(OwnList, TitlesAreBoundedAndBlankOnesRefused) {
    const std::string most(35, 'x');
    // The limit is 35 bytes, not characters. 33 x's and the two-byte letter fit exactly; after 34
    // x's the letter would end at 36, so it is dropped whole rather than cut in half. "#" and
    // control characters become blanks, and blanks at either end go.
    const struct {
        std::string typed;
        std::string written;  // "" when refused
    } cases[] = {
        {"  Quest #2\tpart\x01 ", "Quest  2 part"},
        {most + "yz", most},
        {std::string(33, 'x') + "\xc3\xbc" + "z", std::string(33, 'x') + "\xc3\xbc"},
        {std::string(34, 'x') + "\xc3\xbc", std::string(34, 'x')},
        {"[Demo] Quest", "[Demo] Quest"},
        {" \t# ", ""},
    };
    // All rows share one sum, so each accepted title replaces the one before. The refused row
    // comes last and leaves the line of "[Demo] Quest" in place for the check after the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string problem;
        EXPECT_EQ(list_game(0x77, false, c.typed, problem), !c.written.empty()) << problem;
        if (c.written.empty()) EXPECT_EQ(problem, "a title needs more than blanks");
        else EXPECT_EQ(listed_title(0x77), c.written);
    }
    // The empty brackets stand in for the flags; without them "[Demo]" would be read as flags and
    // lost from the title.
    EXPECT_NE(own_list().find("\n0x77 0x2917 [] [Demo] Quest\n"), std::string::npos) << own_list();
    for (const int c : {'a', ' ', '~', '['}) EXPECT_TRUE(title_character(c)) << c;
    // Codes outside printable ASCII are refused here, 0xE9 and the key code 0x4800 among them,
    // although list_game itself keeps a UTF-8 letter in a title.
    for (const int c : {int('#'), int('\t'), 0x7F, 0xE9, 0x4800}) EXPECT_FALSE(title_character(c)) << c;
}

// The player's own list that cannot be read is not replaced.
TEST_F(OwnList, AListThatCannotBeReadIsLeftAsItIs) {
    // Making the list's own path a folder gives something that exists but cannot be read as a
    // file, which must not be mistaken for a list yet to be created.
    fs::create_directories(home.path() / "config/korvel/korvel.conf");
    std::string problem;
    EXPECT_FALSE(list_game(0x77, false, "Name", problem));
    EXPECT_EQ(problem, home.file("config/korvel/korvel.conf") + ": is a folder");
    EXPECT_TRUE(fs::is_directory(home.path() / "config/korvel/korvel.conf"));
}

}  // namespace
}  // namespace korvel
