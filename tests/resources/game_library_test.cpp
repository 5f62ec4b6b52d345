// The game library: the games two levels below a folder, by title.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "console/console.h"
#include "core/options.h"
#include "core/pointer.h"
#include "core/settings.h"
#include "core/game_state.h"
#include "driver/program.h"
#include "driver/window_title.h"
#include "graphics/colours.h"
#include "graphics/text_cells.h"
#include "input/keys.h"
#include "logic_compiler.h"
#include "resources/game_archive.h"
#include "resources/game_library.h"
#include "resources/resource_loader.h"
#include "support/fresh_start.h"
#include "support/game_folder.h"
#include "support/recording_driver.h"
#include "support/run_korvel.h"
#include "support/temp_dir.h"
#include "support/v3_folder.h"
#include "support/zip_file.h"
#include "ui/folder_chooser.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

// The identification sum of a version 2 test game, added up here from its files.
uint32_t sum_of_files(const test::game_folder& game) {
    uint32_t sum = 0;
    for (const char* name : {"viewdir", "logdir", "picdir", "snddir", "words.tok", "object"}) {
        std::ifstream in(game.file(name), std::ios::binary);
        for (auto it = std::istreambuf_iterator<char>(in); it != std::istreambuf_iterator<char>(); ++it)
            sum += uint8_t(*it);
    }
    return sum;
}

void copy_game(const std::string& from, const fs::path& to) {
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", value);
    return text;
}

// lib/alpha (listed), lib/sierra/kq (unlisted, one down), lib/fan/quest.zip
// (listed, zipped), lib/v3game (version 3, unlisted); not games of the
// library: a game three levels down, one inside another game's folder, a
// hidden one, a folder without a game and a zip without one.
class GameLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        start_fresh();
        driver = &install_recording_driver();
        games[0].add_words({{"alpha", 1}});
        games[1].add_words({{"kq", 2}});
        games[2].add_words({{"zipped", 3}});
        for (auto& game : games) game.add_resource(RES_LOGIC, 0, assemble_logic("return"));
        copy_game(games[0].path(), lib / "alpha");
        copy_game(games[1].path(), lib / "sierra/kq");
        copy_game(games[1].path(), lib / "deep/a/b");
        copy_game(games[1].path(), lib / "alpha/inner");
        copy_game(games[1].path(), lib / ".hidden");
        fs::create_directories(lib / "fan");
        ASSERT_TRUE(test::zip_folder(games[2].path(), (lib / "fan/quest.zip").string()));
        ASSERT_TRUE(test::write_zip((lib / "fan/notes.zip").string(), {{"README", {'r'}}}));
        pack::pack_options options;
        options.prefix = "QST";
        test::v3_folder v3(games[1], options);
        ASSERT_EQ(v3.status(), 0);
        copy_game(v3.path(), lib / "v3game");
        fs::create_directories(lib / "empty");
        home.write("config/korvel/korvel.conf", hex(sum_of_files(games[0])) + " 0x2917 [a] Alpha Quest\n" +
                                                    hex(sum_of_files(games[2])) + " 0x2917 Zipped Tale\n");
    }
    void TearDown() override { start_fresh(); }

    test::temp_dir home;
    test::scoped_env home_env{"HOME", home.str()};
    test::scoped_env config_env{"XDG_CONFIG_HOME", home.str() + "/config"};
    test::temp_dir tree;
    fs::path lib = tree.path() / "lib";
    test::game_folder games[3];
    recording_driver* driver = nullptr;
};

std::vector<std::pair<std::string, std::string>> entries_of(const library_listing& listing) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const library_game& game : listing.games) out.push_back({game.title, game.place});
    return out;
}

TEST_F(GameLibrary, ListsTheGamesTwoLevelsDownByTitle) {
    const library_listing listing = list_library(lib.string());
    EXPECT_EQ(listing.problem, "");
    EXPECT_EQ(entries_of(listing), (std::vector<std::pair<std::string, std::string>>{
                                       {"Alpha Quest", "alpha"},
                                       {"kq", "sierra/kq"},
                                       {"v3game (QST)", "v3game"},
                                       {"Zipped Tale", "fan/quest.zip"},
                                   }));
    // Listing reads the game lists but sets nothing they say.
    EXPECT_EQ(options.agds_mode, 0);
    EXPECT_EQ(archive_lookup((lib / "fan/quest.zip").string()), archive_entry::none);
}

// Each zip archive is looked into as a folder is, so a library of nothing
// but archives stops at the same bound.
TEST_F(GameLibrary, ZipArchivesCountAgainstTheFolderBound) {
    const fs::path crowd = tree.path() / "crowd";
    fs::create_directories(crowd);
    for (size_t k = 0; k <= LIBRARY_FOLDERS_MAX; ++k)
        fs::copy_file(lib / "fan/notes.zip", crowd / ("notes" + std::to_string(k) + ".zip"));
    const library_listing listing = list_library(crowd.string());
    EXPECT_TRUE(listing.games.empty());
    EXPECT_EQ(listing.problem, "more than 20000 folders; the rest are not looked into");
}

TEST_F(GameLibrary, AFolderThatIsGoneListsNothingAndSaysSo) {
    EXPECT_EQ(list_library((lib / "gone").string()).problem, "no longer exists");
    EXPECT_EQ(list_library((lib / "fan/quest.zip").string()).problem, "is not a folder");
    EXPECT_TRUE(list_library((lib / "gone").string()).games.empty());
}

// Tab makes the folder shown the library, remembered for the next start;
// a game is chosen by its title, and Tab goes back to the folders.
TEST_F(GameLibrary, TheChooserListsTheLibraryByTitleAndRemembersIt) {
    folder_chooser c;
    enter_folder(c, lib.string());
    std::string chosen;
    EXPECT_EQ(chooser_key(c, KEY_TAB, chosen), CHOOSER_OPEN);
    EXPECT_TRUE(c.library);
    EXPECT_EQ(read_setting("Library"), lib.string());
    ASSERT_EQ(c.rows.size(), 4u);
    EXPECT_EQ(c.rows[3].title, "Zipped Tale");
    chooser_key(c, KEY_END, chosen);
    EXPECT_EQ(chooser_key(c, KEY_ENTER, chosen), CHOOSER_CHOSEN);
    EXPECT_EQ(chosen, (lib / "fan/quest.zip").string());
    EXPECT_EQ(detect_game(&chosen), 0);
    chooser_key(c, KEY_TAB, chosen);
    EXPECT_FALSE(c.library);
    EXPECT_EQ(c.folder, lib.string());

    driver->keys_at_ticks = {KEY_ENTER};
    EXPECT_EQ(run_folder_chooser(), (lib / "alpha").string());
}

// Each game by its title; the line under the list says where it is; the
// button left of the others switches between library and folders.
TEST_F(GameLibrary, TheLibraryShowsTitlesAndTheButtonSwitchesViews) {
    folder_chooser c;
    enter_library(c, lib.string());
    draw_chooser(c);
    EXPECT_TRUE(cell_shows(8 + 8 * 7, 0, 'a', WHITE, BLACK));  // "Select a game of the library:"
    for (size_t i = 0; i < std::strlen("Alpha Quest"); ++i)
        EXPECT_TRUE(cell_shows(8 + 8 * int(i + 2), 24, "Alpha Quest"[i], WHITE, BLUE)) << i;
    for (size_t i = 0; i < std::strlen("alpha"); ++i)
        EXPECT_TRUE(cell_shows(8 + 8 * int(i), 168, "alpha"[i], WHITE, BLACK)) << i;
    std::string chosen;
    set_pointer(12, 186);
    EXPECT_EQ(chooser_key(c, KEY_MOUSE_LEFT, chosen), CHOOSER_OPEN);
    EXPECT_FALSE(c.library);
    EXPECT_EQ(c.folder, lib.string());
    EXPECT_EQ(chooser_key(c, KEY_MOUSE_LEFT, chosen), CHOOSER_OPEN);
    EXPECT_TRUE(c.library);
    EXPECT_EQ(chooser_key(c, KEY_LEFT, chosen), CHOOSER_OPEN);
    EXPECT_FALSE(c.library);
}

// F2 renames the highlighted game: its title goes into the player's own
// list beside its sum, with the list's other lines kept; the library and
// the window show it, and the game is no longer unknown. Esc keeps the name.
TEST_F(GameLibrary, F2RenamesTheHighlightedGame) {
    folder_chooser c;
    enter_library(c, lib.string());
    std::string chosen;
    const auto type = [&](const std::string& keys) {
        for (const char k : keys) chooser_key(c, uint8_t(k), chosen);
    };
    chooser_key(c, KEY_DOWN, chosen);
    ASSERT_EQ(c.rows[1].name, "sierra/kq");
    chooser_key(c, KEY_F2, chosen);
    type("X");
    EXPECT_EQ(chooser_key(c, KEY_ESCAPE, chosen), CHOOSER_OPEN);  // the rename goes, the chooser stays
    EXPECT_EQ(c.rows[1].title, "kq");
    chooser_key(c, KEY_F2, chosen);
    ASSERT_TRUE(c.renaming);
    EXPECT_EQ(c.renaming->text, "kq");
    chooser_key(c, KEY_BACKSPACE, chosen);
    type("ing's #Quest");
    draw_chooser(c);
    EXPECT_TRUE(cell_shows(16, 72, 'N', BLACK, LIGHT_GREY));  // "Name of this game:"
    for (size_t i = 0; i < std::strlen("king's Quest_"); ++i)
        EXPECT_TRUE(cell_shows(16 + 8 * int(i), 88, "king's Quest_"[i], WHITE, BLUE)) << i;
    EXPECT_EQ(chooser_key(c, KEY_ENTER, chosen), CHOOSER_OPEN);
    EXPECT_FALSE(c.renaming);
    ASSERT_EQ(c.rows.size(), 4u);
    EXPECT_EQ(c.rows[size_t(c.selected)].name, "sierra/kq");
    EXPECT_EQ(c.rows[size_t(c.selected)].title, "king's Quest");
    const std::string list = test::read_file(home.file("config/korvel/korvel.conf"));
    EXPECT_EQ(list, hex(sum_of_files(games[0])) + " 0x2917 [a] Alpha Quest\n" + hex(sum_of_files(games[2])) +
                        " 0x2917 Zipped Tale\n" + hex(sum_of_files(games[1])) + " 0x2917 king's Quest\n");
    // The zipped game keeps its line's place; the library lists it by its new name.
    chooser_key(c, KEY_END, chosen);
    chooser_key(c, KEY_F2, chosen);
    for (int i = 0; i < 11; ++i) chooser_key(c, KEY_BACKSPACE, chosen);
    type("Tale of the Zip");
    chooser_key(c, KEY_ENTER, chosen);
    EXPECT_EQ(c.rows[size_t(c.selected)].title, "Tale of the Zip");
    EXPECT_NE(test::read_file(home.file("config/korvel/korvel.conf"))
                  .find("\n" + hex(sum_of_files(games[2])) + " 0x2917 Tale of the Zip\n"),
              std::string::npos);

    std::string game = (lib / "sierra/kq").string();
    ASSERT_EQ(detect_game(&game), 0);
    EXPECT_EQ(state.listed_version, 0x2917);
    EXPECT_EQ(window_title(), "Korvel \u2014 king's Quest");
}

TEST_F(GameLibrary, ALibraryThatIsGoneOpensTheFolders) {
    ASSERT_TRUE(write_setting("Library", (lib / "gone").string()));
    const folder_chooser c = open_chooser(lib.string() + "/alpha", read_setting("Library"));
    EXPECT_FALSE(c.library);
    EXPECT_EQ(c.folder, lib.string());
    EXPECT_EQ(c.rows[size_t(c.selected)].name, "alpha");
    EXPECT_NE(console_history().find("library: \"" + (lib / "gone").string() + "\" no longer exists"), std::string::npos)
        << console_history();
}

}  // namespace
}  // namespace korvel
