/*
 * Tests the folder chooser and the settings file it starts from and stores to. The chooser tests
 * build a small tree on disk, fill a folder_chooser with enter_folder and feed it keys one at a
 * time, reading the rows, the selection and the chosen path in between; a mouse click is a key
 * too, and takes its place from the shared pointer. Others run the whole chooser with keys
 * scripted in the recording driver. The settings tests write and read a real file below a
 * temporary home, so the environment has to be redirected before a settings path is asked for.
 * Messages are checked in the console history.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_commands.h"
#include "core/log.h"
#include "core/pointer.h"
#include "core/settings.h"
#include "driver/program.h"
#include "graphics/screen.h"
#include "graphics/text_cells.h"
#include "input/keys.h"
#include "resources/game_library.h"
#include "support/fresh_start.h"
#include "support/game_folder.h"
#include "support/recording_driver.h"
#include "support/run_korvel.h"
#include "support/temp_dir.h"
#include "support/zip_file.h"
#include "ui/folder_chooser.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

// A folder tree: alpha and "delta" are games (they hold words.tok), Beta is
// not, gamma has a folder named words.tok, Beta/inner is a game one down.
class FolderChooser : public ::testing::Test {
protected:
    // The tree mixes what the listing has to tell apart: words.tok in both cases, a folder of that
    // name, a hidden game and a plain file.
    void SetUp() override {
        start_fresh();
        driver = &install_recording_driver();
        root = (fs::path(tree.str()) / "games").string();
        tree.write("games/alpha/words.tok", "w");
        tree.write("games/Beta/readme", "r");
        tree.write("games/Beta/inner/WORDS.TOK", "w");
        tree.write("games/delta/words.tok", "w");
        tree.write("games/gamma/words.tok/x", "not a file");
        tree.write("games/.hidden/words.tok", "w");
        tree.write("games/notes.txt", "n");
    }
    // A row that has a game gets a star behind its name, so one comparison checks order, names and
    // marks together.
    static std::vector<std::string> names(const folder_chooser& c) {
        std::vector<std::string> out;
        for (const auto& row : c.rows) out.push_back(row.name + (row.has_game ? "*" : ""));
        return out;
    }
    // The path of a choice lands in the shared member chosen, which keeps its value from one press
    // to the next within a test.
    chooser_result press(folder_chooser& c, int key) { return chooser_key(c, key, chosen); }

    // The order of these members matters: home is built first because the overrides below take
    // their values from its path, and it is destroyed after them.
    test::temp_dir home;
    test::scoped_env home_env{"HOME", home.str()};
    test::scoped_env config_env{"XDG_CONFIG_HOME", home.str() + "/config"};
    test::temp_dir tree;
    std::string root;
    std::string chosen;
    // Set in SetUp and not owned here; the tests use it to script keys and to look at the frames
    // shown.
    recording_driver* driver = nullptr;
};

TEST_F(FolderChooser, ListsSubfoldersAndMarksThoseHoldingWordsTok) {
    folder_chooser c;
    enter_folder(c, root);
    EXPECT_EQ(c.folder, root);
    // The order ignores case, as by byte value Beta would come before alpha. The hidden game and
    // notes.txt get no row, and gamma stays unmarked because its words.tok is a folder.
    EXPECT_EQ(names(c), (std::vector<std::string>{"..", "alpha*", "Beta", "delta*", "gamma"}));
    EXPECT_EQ(c.selected, 0);
}

// A folder that cannot be listed says why on the line under the list, and
// in the console, instead of showing an empty list.
TEST_F(FolderChooser, AFolderThatCannotBeListedSaysWhy) {
    struct unlisted_case {
        std::string folder;
        bool needs_permissions;  // root reads every folder
        const char* cause;
    };
    tree.write("games/locked/words.tok", "w");
    // With no permissions left the folder still exists but its owner cannot list it, which gives a
    // third cause besides a missing path and a plain file.
    fs::permissions(root + "/locked", fs::perms::none);
    const unlisted_case cases[] = {
        {root + "/gone", false, "No such file or directory"},
        {root + "/notes.txt", false, "Not a directory"},
        {root + "/locked", true, "Permission denied"},
    };
    for (const unlisted_case& c : cases) {
        if (c.needs_permissions && geteuid() == 0) continue;
        folder_chooser chooser;
        enter_folder(chooser, c.folder);
        const std::string said = std::string("cannot list: ") + c.cause;
        EXPECT_EQ(chooser.note, said) << c.folder;
        const std::string line = "folder chooser: cannot list \"" + c.folder + "\": " + c.cause;
        EXPECT_NE(console_history().find(line), std::string::npos) << c.folder;
        draw_chooser(chooser);
        // The note starts one cell in from the left edge, so its character 0 is at x 8 and
        // character 5 at x 48.
        for (size_t i = 0; i < said.size(); ++i)
            EXPECT_TRUE(cell_shows(8 * int(i + 1), 168, said[i], 8, 0)) << c.folder << " column " << i;
    }
    // The owner needs these rights back before the contents can be listed or deleted again.
    fs::permissions(root + "/locked", fs::perms::owner_all);
    // A folder that can be listed leaves the note empty, even with notes.txt and unmarked folders
    // in it.
    folder_chooser readable;
    enter_folder(readable, root);
    EXPECT_EQ(readable.note, "");
}

// Keys pressed in turn from row 0, and the row that must be selected after the last of them.
struct move_case {
    std::vector<int> keys;
    int selected;
};

// Adds the parameter to the fixture, so each entry of the table gets its own tree and a chooser
// standing on the first row.
class ChooserMoves : public FolderChooser, public ::testing::WithParamInterface<move_case> {};

// None of these keys may close the chooser or change its folder, so the result is checked after
// each press and not just at the end.
TEST_P(ChooserMoves, StayOnTheList) {
    folder_chooser c;
    enter_folder(c, root);
    for (const int key : GetParam().keys) EXPECT_EQ(press(c, key), CHOOSER_OPEN);
    EXPECT_EQ(c.selected, GetParam().selected);
    EXPECT_EQ(c.folder, root);
}

// The list has rows 0 to 4. Up on row 0 and Down on row 4 stay put, a page key that would run past
// an end stops there, and 'x' and F1 change nothing, which leaves the 1 from the Down before them.
INSTANTIATE_TEST_SUITE_P(Table, ChooserMoves,
                         ::testing::Values(move_case{{KEY_DOWN, KEY_DOWN}, 2}, move_case{{KEY_UP}, 0},
                                           move_case{{KEY_END, KEY_DOWN}, 4}, move_case{{KEY_END, KEY_HOME}, 0},
                                           move_case{{KEY_PGDN}, 4}, move_case{{KEY_END, KEY_PGUP}, 0},
                                           move_case{{KEY_DOWN, 'x', KEY_F1}, 1}));

TEST_F(FolderChooser, ALongListScrollsToKeepTheSelectionShown) {
    for (int i = 0; i < 30; ++i) tree.write("games/many/f" + std::to_string(100 + i) + "/x", "");
    folder_chooser c;
    enter_folder(c, root + "/many");
    // Thirty folders and the ".." row.
    ASSERT_EQ(c.rows.size(), 31u);
    press(c, KEY_END);
    EXPECT_EQ(c.selected, 30);
    // The last page is full: the last row stands at the bottom of the window, not alone at its
    // top.
    EXPECT_EQ(c.top, 31 - CHOOSER_VISIBLE_ROWS);
    press(c, KEY_PGUP);
    // A page up moves the selection by the height of the window, from row 30 to one row above the
    // old top. The window then scrolls by just that row, so the selection becomes the top.
    EXPECT_EQ(c.selected, 30 - CHOOSER_VISIBLE_ROWS);
    EXPECT_EQ(c.top, c.selected);
    // Rows are 8 pixels high and start at y 24, so y 35 lies within the second one. The click has
    // to add top to that position to find the row in the list.
    set_pointer(40, 24 + 8 + 3);  // the second row shown
    press(c, KEY_MOUSE_LEFT);
    EXPECT_EQ(c.selected, 30 - CHOOSER_VISIBLE_ROWS + 1);
    EXPECT_EQ(c.folder, root + "/many");
}

TEST_F(FolderChooser, EnterChoosesOnlyAFolderHoldingWordsTok) {
    folder_chooser c;
    // The third argument names the row to select on entering; without it the selection starts on
    // "..".
    enter_folder(c, root, "Beta");
    ASSERT_EQ(c.selected, 2);
    EXPECT_EQ(press(c, KEY_ENTER), CHOOSER_OPEN);  // Beta is opened instead
    EXPECT_EQ(c.folder, root + "/Beta");
    EXPECT_EQ(names(c), (std::vector<std::string>{"..", "inner*"}));
    EXPECT_EQ(press(c, KEY_ENTER), CHOOSER_OPEN);  // ".." goes back, to Beta
    EXPECT_EQ(c.folder, root);
    // Going up selects the folder just left, so the player finds the place again.
    EXPECT_EQ(c.selected, 2);
    // From Beta in row 2 this reaches alpha in row 1, which holds words.tok, so the same Enter now
    // ends the chooser.
    EXPECT_EQ(press(c, KEY_UP), CHOOSER_OPEN);
    EXPECT_EQ(press(c, KEY_ENTER), CHOOSER_CHOSEN);
    EXPECT_EQ(chosen, root + "/alpha");
}

// Zip archives stand beside the folders when they hold a game; Right
// does not open one, Enter plays it.
TEST_F(FolderChooser, ListsTheZipFilesHoldingAGame) {
    test::game_folder game;
    game.add_words({{"look", 1}});
    // Neither this file, which is no archive, nor notes.zip, an archive without a game, may get a
    // row. The ending in capitals on Quest.ZIP must not keep it out.
    tree.write("games/zips/fake.zip", "not a zip");
    ASSERT_TRUE(test::zip_folder(game.path(), root + "/zips/Quest.ZIP", {.folder = "quest", .lower_case = false}));
    ASSERT_TRUE(test::write_zip(root + "/zips/notes.zip", {{"README", {'r'}}}));
    folder_chooser c;
    enter_folder(c, root + "/zips", "Quest.ZIP");
    EXPECT_EQ(names(c), (std::vector<std::string>{"..", "Quest.ZIP*"}));
    press(c, KEY_RIGHT);
    EXPECT_EQ(c.folder, root + "/zips");
    EXPECT_EQ(press(c, KEY_ENTER), CHOOSER_CHOSEN);
    EXPECT_EQ(chosen, root + "/zips/Quest.ZIP");
    // Starting from a stored archive opens the folder around it with the archive selected, as it
    // does for a stored game folder.
    const folder_chooser again = open_chooser(chosen);
    EXPECT_EQ(again.folder, root + "/zips");
    EXPECT_EQ(again.rows[size_t(again.selected)].name, "Quest.ZIP");
}

// A folder of more zip files than the library looks into opens in bounded
// time: past the bound no archive is opened, and the folders are listed.
TEST_F(FolderChooser, LooksIntoNoMoreArchivesThanTheLibraryDoes) {
    const fs::path crowd = fs::path(root) / "crowd";
    tree.write("games/crowd/inner/words.tok", "w");
    // The count includes LIBRARY_FOLDERS_MAX itself, so there is one file more than the bound. The
    // files are empty, so none could earn a row even when looked into.
    for (size_t k = 0; k <= LIBRARY_FOLDERS_MAX; ++k) std::ofstream(crowd / ("empty" + std::to_string(k) + ".zip"));
    folder_chooser c;
    enter_folder(c, crowd.string());
    EXPECT_EQ(c.note, "Only the first 20000 looked into.");
    const std::string line = "folder chooser: \"" + crowd.string() +
                             "\": more than 20000 folders and zip archives; the rest are not looked into";
    EXPECT_NE(console_history().find(line), std::string::npos);
    // The ".." row and inner, which is still listed although the archives alone pass the bound.
    ASSERT_EQ(c.rows.size(), 2u);
    EXPECT_EQ(c.rows[1].name, "inner");
    EXPECT_FALSE(c.rows[1].archive);
}

TEST_F(FolderChooser, RightOpensAndLeftGoesUp) {
    folder_chooser c;
    enter_folder(c, root, "alpha");
    // Right opens alpha although it is a game, where Enter would choose it. It has no subfolders,
    // so ".." is its only row.
    press(c, KEY_RIGHT);
    EXPECT_EQ(c.folder, root + "/alpha");
    EXPECT_EQ(names(c), (std::vector<std::string>{".."}));
    press(c, KEY_LEFT);
    EXPECT_EQ(c.folder, root);
    EXPECT_EQ(c.selected, 1);
    // Backspace goes up like Left, here past the root of the games to the temporary folder itself.
    press(c, KEY_BACKSPACE);
    EXPECT_EQ(c.folder, tree.str());
}

TEST_F(FolderChooser, EscapeCancels) {
    folder_chooser c;
    enter_folder(c, root, "alpha");
    EXPECT_EQ(press(c, KEY_ESCAPE), CHOOSER_CANCELLED);
    // The path is filled in by a choice alone; a cancel leaves it as it was.
    EXPECT_EQ(chosen, "");
}

// One chooser takes all the clicks, so each step depends on the selection and the folder left by
// the step before, and it goes on answering after a choice.
TEST_F(FolderChooser, ClicksSelectOpenAndPressTheButtons) {
    folder_chooser c;
    enter_folder(c, root);
    set_pointer(40, 24 + 8 * 2 + 3);  // the third row, Beta
    EXPECT_EQ(press(c, KEY_MOUSE_LEFT), CHOOSER_OPEN);
    EXPECT_EQ(c.selected, 2);
    // OK must leave the folder alone as well: the next click counts on delta still being the
    // fourth row.
    set_pointer(212, 186);  // the OK button does nothing for Beta
    EXPECT_EQ(press(c, KEY_MOUSE_LEFT), CHOOSER_OPEN);
    set_pointer(40, 24 + 8 * 3 + 3);  // delta
    press(c, KEY_MOUSE_LEFT);
    set_pointer(212, 186);
    EXPECT_EQ(press(c, KEY_MOUSE_LEFT), CHOOSER_CHOSEN);
    EXPECT_EQ(chosen, root + "/delta");
    // The pointer keeps its height from the OK button, so only x moves to reach Cancel.
    set_pointer(260, pointer().y);  // Cancel
    EXPECT_EQ(press(c, KEY_MOUSE_LEFT), CHOOSER_CANCELLED);
    // delta is selected at this point, so the first click just moves the selection to Beta; the
    // second falls on the selected row and opens it.
    set_pointer(40, 24 + 8 * 2 + 3);  // Beta twice: opened
    press(c, KEY_MOUSE_LEFT);
    EXPECT_EQ(press(c, KEY_MOUSE_LEFT), CHOOSER_OPEN);
    EXPECT_EQ(c.folder, root + "/Beta");
}

TEST_F(FolderChooser, LongNamesAreCutInsideTheFrame) {
    // Far longer than a row of the 320 pixel screen. It sorts behind gamma, which makes it the
    // last row.
    const std::string long_name(120, 'n');
    tree.write("games/" + long_name + "/words.tok", "w");
    folder_chooser c;
    enter_folder(c, root);
    ASSERT_EQ(c.rows.back().name, long_name);
    draw_chooser(c);
    // With six rows this gives y 64, the line of the long name.
    const int y = 24 + 8 * (int(c.rows.size()) - 1);
    EXPECT_TRUE(cell_shows(8 + 8 * 2, y, 'n', 2, 7));
    // Column 36, at x 296, shows a dot in place of the name's own letter, and the cell behind it,
    // at x 304, must hold nothing of the name.
    EXPECT_TRUE(cell_shows(8 + 8 * 36, y, '.', 2, 7));
    EXPECT_TRUE(cell_is(8 + 8 * 37, y, 7));
    EXPECT_EQ(driver->bad_rows, 0);
}

TEST_F(FolderChooser, StartsAtTheLastFolderAndStoresTheChoice) {
    ASSERT_TRUE(write_setting("LastFolder", root + "/delta"));
    // A 0 is a tick without a key. The chooser starts on delta in row 3, so two steps up reach
    // alpha in row 1.
    driver->keys_at_ticks = {0, KEY_UP, KEY_UP, KEY_ENTER};  // Beta, alpha
    EXPECT_EQ(run_folder_chooser(), root + "/alpha");
    EXPECT_EQ(read_setting("LastFolder"), root + "/alpha");
    EXPECT_FALSE(driver->shown.empty());
}

// The console that is open at start closes for the chooser, so no console
// line lies over its list and nothing is dimmed; the back-quote key opens
// it over the chooser and closes it again, and the chooser's keys still
// reach the chooser.
TEST_F(FolderChooser, IsDrawnWithTheConsoleClosed) {
    register_console_commands();
    // Printing opens the console, and the assertion below makes sure of it; otherwise the test
    // would pass without having anything to close.
    console_print("--- Starting console ---\n\n");
    ASSERT_GT(console_height(), 0);
    ASSERT_TRUE(write_setting("LastFolder", root + "/delta"));
    // The zeros behind each back-quote give the console ticks to open and to close, so that frames
    // of both states are recorded before the choice is made.
    driver->keys_at_ticks = {0, '`', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '`', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                             KEY_UP, KEY_UP, KEY_ENTER};
    // Drops the frames from before the run, so that the first one left is the chooser's own.
    driver->shown.clear();
    EXPECT_EQ(run_folder_chooser(), root + "/alpha");
    // Stops here when too few frames came, since front and back below need at least one.
    ASSERT_GE(driver->shown.size(), 20u);
    // Looks for a trace of the console in a frame: a pixel of 16 or above counts as dimmed, and
    // colour 14 as console text. The chooser itself must use neither, or the first check would
    // fail.
    const auto dimmed_or_text = [](const recording_driver::image& shown) {
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                if (test::pixel_at(shown, x, y) >= 16 || test::pixel_at(shown, x, y) == 14) return true;
        return false;
    };
    EXPECT_FALSE(dimmed_or_text(driver->shown.front().back));  // the chooser alone
    bool console_shown = false;
    for (const auto& shown : driver->shown) console_shown |= dimmed_or_text(shown.back);
    EXPECT_TRUE(console_shown);
    EXPECT_FALSE(dimmed_or_text(driver->shown.back().back));  // closed again
    console_tick();
    EXPECT_TRUE(console_open());  // without a game, open again once the chooser is done
}

TEST_F(FolderChooser, ACancelStoresAnEmptyLastFolder) {
    ASSERT_TRUE(write_setting("LastFolder", root + "/delta"));
    // The selection is moved before the cancel, to show that neither the old folder nor the row
    // under the selection is stored.
    driver->keys_at_ticks = {KEY_DOWN, KEY_ESCAPE};
    EXPECT_EQ(run_folder_chooser(), "");
    EXPECT_TRUE(fs::exists(settings_path()));
    // An absent key reads as empty too, so the check above makes sure that a file is there at all.
    EXPECT_EQ(read_setting("LastFolder"), "");
    EXPECT_EQ(open_chooser("").folder, fs::current_path().string());
}

TEST_F(FolderChooser, AMissingLastFolderStartsInTheCurrentFolder) {
    EXPECT_EQ(open_chooser(root + "/gone").folder, fs::current_path().string());
    // A last folder that exists is shown from its parent, with the folder itself selected. The
    // slash at the end must not be taken for an empty name below Beta.
    const folder_chooser c = open_chooser(root + "/Beta/");
    EXPECT_EQ(c.folder, root);
    EXPECT_EQ(c.rows[size_t(c.selected)].name, "Beta");
}

// Finds the text anywhere in the whole history, so a part of a line is enough and an older message
// matches as well.
bool console_has_line(const std::string& text) { return console_history().find(text) != std::string::npos; }

// Redirects HOME alone. Each test sets or clears XDG_CONFIG_HOME itself, and must do so before it
// touches the settings, or a value from the caller's environment would decide the path.
class Settings : public ::testing::Test {
protected:
    void SetUp() override { start_fresh(); }
    test::temp_dir home;
    test::scoped_env home_env{"HOME", home.str()};
};

TEST_F(Settings, RoundTripKeepingOtherKeys) {
    test::scoped_env config{"XDG_CONFIG_HOME", home.str() + "/cfg"};
    EXPECT_EQ(settings_path(), home.str() + "/cfg/korvel/settings");
    EXPECT_EQ(read_setting("LastFolder"), "");  // no file yet
    ASSERT_TRUE(write_setting("Other", "a=b"));
    ASSERT_TRUE(write_setting("LastFolder", "/games/one"));
    ASSERT_TRUE(write_setting("LastFolder", "/games/two words"));
    EXPECT_EQ(read_setting("LastFolder"), "/games/two words");
    EXPECT_EQ(read_setting("Other"), "a=b");
    const std::string text = test::read_file(settings_path());
    // The second LastFolder replaces the first and the keys come out sorted, not in the order
    // written. Only the first "=" divides key from value, so a=b survives.
    EXPECT_TRUE(text.ends_with("\nLastFolder=/games/two words\nOther=a=b\n")) << text;
}

// The comments at the top tell the player what each key does.
TEST_F(Settings, DescribeTheirKeysInCommentsThatAreNotRead) {
    test::scoped_env config{"XDG_CONFIG_HOME", home.str()};
    ASSERT_TRUE(write_setting("LastFolder", "/games/one"));
    const std::string text = test::read_file(settings_path());
    // The newline in front of each piece pins it to the start of a line, and the space at its end
    // leaves room for the description.
    for (const char* line : {"\n# LastFolder=FOLDER ", "\n# Sound=korvel ", "\n# Sound=pcjr ", "\n# Library=FOLDER ",
                             "\n# Palette=korvel ", "\n# Palette=ega ", "\n# Charset=437 ", "\n# Charset=866 ", "\n# Autosave=on ", "\n# Renderer=auto "})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in " << text;
    EXPECT_EQ(text.front(), '#');
    home.write("korvel/settings", "# Sound=pcjr\nSound=korvel\n");
    EXPECT_EQ(read_setting("Sound"), "korvel");
    // Asking for the name with its comment sign must not find the commented line either.
    EXPECT_EQ(read_setting("# Sound"), "");
}

TEST_F(Settings, WithoutXdgConfigHomeTheyLiveUnderDotConfig) {
    // An empty or relative value counts as if the variable were not set.
    for (const char* value : {"", "relative/dir"}) {
        test::scoped_env config{"XDG_CONFIG_HOME", value};
        EXPECT_EQ(settings_path(), home.str() + "/.config/korvel/settings") << value;
    }
    // Here the variable is really gone, not just empty, and the file is written to show that the
    // folders on the way are created.
    test::unset_env("XDG_CONFIG_HOME");
    ASSERT_TRUE(write_setting("LastFolder", "/x"));
    EXPECT_TRUE(fs::is_regular_file(home.path() / ".config/korvel/settings"));
}

TEST_F(Settings, ABrokenFileLosesOnlyItsBrokenLines) {
    test::scoped_env config{"XDG_CONFIG_HOME", home.str()};
    // The size is passed on below because a string built from the bare pointer would end at the
    // zero byte, before the line that has to be kept.
    constexpr char broken[] = "garbage\n\0\xff\nLastFolder=/kept\n=\n";
    home.write("korvel/settings", std::string(broken, sizeof broken - 1));
    EXPECT_EQ(read_setting("LastFolder"), "/kept");
    // Writing another key rewrites the file, and the good line has to survive that as well.
    ASSERT_TRUE(write_setting("Other", "1"));
    EXPECT_EQ(read_setting("LastFolder"), "/kept");
}

// Keys Korvel does not know are kept; values it cannot use fall back to
// the defaults with a console line; a line of any length is read whole.
TEST_F(Settings, UnknownKeysBadValuesAndLongLinesFallBack) {
    test::scoped_env config{"XDG_CONFIG_HOME", home.str()};
    const std::string long_folder = "/" + std::string(9999, 'x');
    home.write("korvel/settings", "Colour=blue\nPalette=purple\nLibrary=" + home.str() + "/gone\nLastFolder=" +
                                      long_folder + "\n" + std::string(10000, '#') + "\n");
    EXPECT_EQ(read_setting("LastFolder"), long_folder);
    // A copy taken before the choice, so the comparison below shows that the refused value left
    // this colour alone.
    const palette_entry brown = palette[6];
    choose_palette();
    EXPECT_EQ(palette[6].g, brown.g);
    EXPECT_TRUE(console_has_line("settings: Palette=purple is not korvel or ega; korvel is used"));
    // Both starting points fail here: the library is gone, and the long last folder does not
    // exist, so the current folder is what remains.
    const folder_chooser c = open_chooser(read_setting("LastFolder"), read_setting("Library"));
    EXPECT_FALSE(c.library);
    EXPECT_EQ(c.folder, fs::current_path().string());
    EXPECT_TRUE(console_has_line("library: \"" + home.str() + "/gone\" no longer exists"));
    ASSERT_TRUE(write_setting("Other", "1"));
    EXPECT_EQ(read_setting("Colour"), "blue");
    EXPECT_EQ(read_setting("LastFolder"), long_folder);
}

TEST_F(Settings, ValuesThatCannotBeStoredAreRefused) {
    test::scoped_env config{"XDG_CONFIG_HOME", home.str()};
    // The file holds one entry a line, so the part behind the newline would be read back as a line
    // of its own. The refusal comes before a file is created.
    EXPECT_FALSE(write_setting("LastFolder", "/two\nlines"));
    EXPECT_FALSE(fs::exists(settings_path()));
    EXPECT_TRUE(console_has_line("LastFolder cannot be stored"));
}

TEST_F(Settings, AreReadableByThePlayerAlone) {
    test::scoped_env config{"XDG_CONFIG_HOME", home.str()};
    ASSERT_TRUE(write_setting("LastFolder", "/games/one"));
    // The mask can only be read by setting it, so it is put back at once. A mask of 0022 takes
    // nothing from 0600, while 0277 would leave 0400.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(fs::status(settings_path()).permissions(), fs::perms(0600 & ~mask));
}

TEST_F(Settings, AFileThatCannotBeReplacedLeavesNothingBeside) {
    test::scoped_env config{"XDG_CONFIG_HOME", home.str()};
    // A folder with something in it stands where the file should go, so no file can be moved over
    // it.
    fs::create_directories(home.path() / "korvel/settings/inside");
    EXPECT_FALSE(write_setting("LastFolder", "/games/one"));
    EXPECT_TRUE(console_has_line("settings: " + settings_path() + ": cannot be written: Is a directory"))
        << console_history();
    // Anything written beside the settings on the way to replacing them must be gone after the
    // failure.
    EXPECT_EQ(test::names_in(home.path() / "korvel"), std::set<std::string>{"settings"});
}

// A link planted at the settings' name is replaced by the new file; the
// file it pointed to is never written.
TEST_F(Settings, ALinkAtTheFileLeavesItsTargetUntouched) {
    test::scoped_env config{"XDG_CONFIG_HOME", home.str()};
    const std::string target = home.write("elsewhere/passwd", "root:x:0:0:root:/root:/bin/bash\n");
    fs::create_directories(home.path() / "korvel");
    fs::create_symlink(target, settings_path());
    ASSERT_TRUE(write_setting("LastFolder", "/games/one"));
    EXPECT_EQ(test::read_file(target), "root:x:0:0:root:/root:/bin/bash\n");
    // symlink_status looks at the name itself; status would follow a link that was still there and
    // report its target as a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(settings_path())));
    EXPECT_EQ(read_setting("LastFolder"), "/games/one");
}

// What is at the settings path is looked at before a byte is read: a FIFO
// nobody writes to, a device without end or a huge file is no settings file,
// refused at once with a line naming it.
TEST_F(Settings, OnlyARegularFileOfAtMostOneMebibyteIsRead) {
    test::scoped_env config{"XDG_CONFIG_HOME", home.str()};
    // Each entry puts something else at the settings path. Lambdas without captures convert to the
    // plain function pointer, so home is handed in as an argument.
    const struct {
        const char* name;
        void (*make)(const test::temp_dir& home, const std::string& path);
        const char* says;
    } cases[] = {
        {"a FIFO", [](const test::temp_dir&, const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, "is not a regular file"},
        {"a link to /dev/zero", [](const test::temp_dir&, const std::string& path) { fs::create_symlink("/dev/zero", path); },
         "is not a regular file"},
        {"a file of 45 MB",
         [](const test::temp_dir& home, const std::string& path) {
             // The file begins with a valid Sound line, so the empty value read below can only
             // come from refusing the file, not from a missing key.
             home.write("korvel/settings", "Sound=pcjr\n");
             fs::resize_file(path, 45u << 20);
         },
         "is larger than 1048576 bytes"},
    };
    for (const auto& c : cases) {
        start_fresh();
        // Takes away what the round before left, since neither a FIFO nor a link can be made at a
        // name in use. For a link this removes the link, not its target.
        fs::remove(settings_path());
        fs::create_directories(fs::path(settings_path()).parent_path());
        c.make(home, settings_path());
        EXPECT_EQ(read_setting("Sound"), "") << c.name;
        EXPECT_TRUE(console_has_line("settings: " + settings_path() + ": " + c.says)) << c.name << console_history();
    }
}

// Nobody could answer a chooser in a headless run.
TEST(FolderChooserRun, AHeadlessRunWithoutAFolderGivesTheUsage) {
    // The run gets a home of its own, so the last check can tell that giving the usage stored no
    // settings.
    test::temp_dir home;
    const auto result = test::run_korvel({"--headless"}, home.str());
    EXPECT_EQ(result.status, 3) << result.output;
    EXPECT_NE(result.output.find("--headless"), std::string::npos) << result.output;
    EXPECT_FALSE(fs::exists(home.path() / ".config/korvel/settings"));
}

}  // namespace
}  // namespace korvel
