// save.game and restore.game on a small game: what comes back, what is
// refused, and that a failed save never costs the player the old one.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "console/console.h"
#include "core/anim_object.h"
#include "core/reserved.h"
#include "graphics/screen.h"
#include "logic/executor.h"
#include "resources/objects_file.h"
#include "resources/resource_access.h"
#include "resources/resource_loader.h"
#include "savegame/replay_list.h"
#include "savegame/saved_game_fixture.h"
#include "support/file_size_limit.h"
#include "support/run_korvel.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

// Saves and restores a small game through its logics and compares the live state before and after.
// Most tests follow one path: logic 1 sets up a state, save() writes it, logic 2 moves the game
// away from it, and restore() must either bring it all back or refuse and leave everything as it
// was. The global state, the save folder and the messages shown are shared between these steps, so
// their order matters. Refusals are tried with files spoilt after saving, a failing write and
// unusable folders.
struct field {
    const char* name;
    std::function<int()> read;
};

// This refers to the live table, so what it reads changes with each logic run and restore.
const anim_object& obj(int n) { return state.anim_objects[size_t(n)]; }

// The fields a restore must bring back, each read as a number.
const std::vector<field> FIELDS = {
    {"room", [] { return get_var(VAR_ROOM); }},
    {"var 30", [] { return get_var(30); }},
    {"var 31", [] { return get_var(31); }},
    {"flag 200", [] { return get_flag(200); }},
    {"flag 201", [] { return get_flag(201); }},
    {"string 3", [] { return int(std::hash<std::string>{}(state.strings[3].data()) & 0x7FFFFFFF); }},
    {"horizon", [] { return state.horizon; }},
    {"cursor_char", [] { return int(state.cursor_char); }},
    {"item 0 room", [] { return get_item_room(0); }},
    {"item 1 room", [] { return get_item_room(1); }},
    {"object 5 x", [] { return int(obj(5).x); }},
    {"object 5 y", [] { return int(obj(5).y); }},
    {"object 5 loop", [] { return int(obj(5).loop_number); }},
    {"object 5 cel", [] { return int(obj(5).cel_number); }},
    {"object 5 width", [] { return int(obj(5).width); }},
    {"object 6 flags", [] { return int(obj(6).flags); }},
    {"object 7 flags", [] { return int(obj(7).flags); }},
    {"picture 2 loaded", [] { return state.dir_pic[2].entry_flags & ENTRY_LOADED; }},
    {"logic 2 loaded", [] { return state.dir_logic[2].entry_flags & ENTRY_LOADED; }},
    {"replay records", [] { return int(replay_list().size()); }},
};

// The values come in the order of FIELDS, so index i of two readings belongs to the same field and
// to FIELDS[i].name.
std::vector<int> read_fields() {
    std::vector<int> values;
    for (const field& f : FIELDS) values.push_back(f.read());
    return values;
}

TEST_F(SavedGames, RestoreBringsBackEveryField) {
    run_logic(1);
    state.anim_objects[7].flags = OBJ_MOUSE_TARGET;  // the sign bit of the 16-bit field
    const std::vector<int> saved = read_fields();
    const auto saved_picture = state.pic_buffer;
    ASSERT_EQ(save(), STATUS_OK);
    run_logic(2);
    state.anim_objects[7].flags = 0;
    const std::vector<int> changed = read_fields();
    // Logic 2 must have changed each field first. One it left alone would look restored even if
    // restore() did nothing.
    for (size_t i = 0; i < FIELDS.size(); ++i) EXPECT_NE(changed[i], saved[i]) << FIELDS[i].name << " is unchanged";

    ASSERT_EQ(restore(), STATUS_OK);
    const std::vector<int> restored = read_fields();
    for (size_t i = 0; i < FIELDS.size(); ++i) EXPECT_EQ(restored[i], saved[i]) << FIELDS[i].name;
    EXPECT_EQ(state.pic_buffer, saved_picture);  // repainted from the records, the objects on it
    EXPECT_TRUE(get_flag(FLAG_RESTORED));
    // The file holds only the view, loop and cel numbers, so the restore has to find the pointer
    // again among the loaded views.
    EXPECT_EQ(obj(5).cel_data, &state.views[1].loops[1].cels[1]);
    EXPECT_EQ(last_message(), "Game loaded.");
}

TEST_F(SavedGames, TheReplayRecordsComeBackInOrder) {
    run_logic(1);
    // The list is copied, because logic 2 changes the live one before the comparison.
    const std::vector<replay_record> saved = replay_list();
    ASSERT_EQ(saved.size(), 3u);  // draw.pic and the two add.to.pic
    EXPECT_EQ(saved[0].kind, REPLAY_PICTURE);
    EXPECT_EQ(saved[1].kind, REPLAY_ADD_TO_PIC);
    EXPECT_EQ(saved[2].values[1], 1);  // the second call's loop
    ASSERT_EQ(save(), STATUS_OK);
    run_logic(2);
    ASSERT_EQ(restore(), STATUS_OK);
    EXPECT_EQ(replay_list(), saved);
}

TEST_F(SavedGames, TheMessagesSayWhatHappened) {
    run_logic(1);
    ASSERT_EQ(save(), STATUS_OK);
    ASSERT_EQ(restore(), STATUS_OK);
    const std::vector<std::string> expected = {"Game saved.", "Game loaded."};
    // The whole list is compared, so a second message from either call would fail too.
    EXPECT_EQ(shown_messages(), expected);
}

TEST_F(SavedGames, TheFileBeginsWithTheSignatureInTheGamesFolder) {
    run_logic(1);
    ASSERT_EQ(save(), STATUS_OK);
    const std::string bytes = test::read_file(save_file());
    ASSERT_GE(bytes.size(), 8u);
    // The length is given because the signature ends in a zero byte, which a plain literal would
    // lose.
    EXPECT_EQ(bytes.substr(0, 8), std::string("Korvel:\0", 8));
    EXPECT_EQ(fs::status(home.str() + "/.korvel").permissions(), fs::perms(0755));
    // The bits are compared exactly. With 0711 other users can pass through the game's folder but
    // cannot list it.
    EXPECT_EQ(fs::status(home.str() + "/.korvel/SAVETEST").permissions(), fs::perms(0711));
}

TEST_F(SavedGames, TwoSavesOverwriteTheOneFile) {
    run_logic(1);
    ASSERT_EQ(save(), STATUS_OK);
    const std::string first = test::read_file(save_file());
    run_logic(2);
    ASSERT_EQ(save(), STATUS_OK);
    // The two states differ, so equal bytes would mean that the second save never reached the
    // file.
    EXPECT_NE(test::read_file(save_file()), first);
    // The full set of names shows that no second slot and no temporary file was left.
    EXPECT_EQ(test::names_in(home.str() + "/.korvel/SAVETEST"), (std::set<std::string>{"00000000.sav", "00000000.png"}));
    ASSERT_EQ(restore(), STATUS_OK);
    EXPECT_EQ(get_var(VAR_ROOM), 9);  // the second save's room
}

// One resource followed through three moments: whether it is loaded when the game is saved,
// whether it is loaded (and marked to be kept) just before the restore, and whether it must be
// loaded afterwards.
struct keep_case {
    const char* name;
    int type, number;
    bool loaded_at_save, loaded_before_restore, kept;
    bool loaded_after;
};

// SavedGames is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class KeepRule : public SavedGames, public ::testing::WithParamInterface<keep_case> {};

// The pointer is followed unchecked, so the type and number must have a directory entry.
dir_entry& entry(int type, int n) { return *directory_entry(type, n); }
// Only the loaded bit counts; a keep mark on the same entry does not change the answer.
bool is_loaded(int type, int n) { return entry(type, n).entry_flags & ENTRY_LOADED; }

void set_loaded(int type, int n, bool loaded) {
    if (loaded) load_resource(type, n);
    else unload_resource(type, n);
}

TEST_P(KeepRule, ResourcesAreLoadedAsTheyWereUnlessKept) {
    const keep_case& c = GetParam();
    set_loaded(c.type, c.number, c.loaded_at_save);
    ASSERT_EQ(save(), STATUS_OK);
    set_loaded(c.type, c.number, c.loaded_before_restore);
    // The mark is set after the save, so the restore meets it on the live entry and not in the
    // file.
    if (c.kept) entry(c.type, c.number).entry_flags |= ENTRY_KEEP;
    ASSERT_EQ(restore(), STATUS_OK);
    EXPECT_EQ(is_loaded(c.type, c.number), c.loaded_after);
}

// View 2 and logic 4 take the same path, absent at the save and loaded before the restore. Only
// the keep mark on the view differs, and it decides that the view stays while the logic goes.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeepRule,
    ::testing::Values(keep_case{"LoadedThenIsLoadedAgain", RES_LOGIC, 3, true, false, false, true},
                      keep_case{"NotLoadedThenIsUnloaded", RES_LOGIC, 4, false, true, false, false},
                      keep_case{"AKeptOneStays", RES_VIEW, 2, false, true, true, true},
                      keep_case{"LogicZeroStays", RES_LOGIC, 0, true, true, false, true},
                      keep_case{"APictureComesBack", RES_PICTURE, 2, true, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The mark is there without the test setting it, so the LogicZeroStays case can pass false for
// kept.
TEST_F(SavedGames, LogicZeroCarriesTheKeepMark) { EXPECT_TRUE(entry(RES_LOGIC, 0).entry_flags & ENTRY_KEEP); }

// A file changed after it was written, and why it can no longer be used.
struct bad_file {
    const char* name;
    // This edits the bytes of a good save in place.
    std::function<void(std::string& bytes)> spoil;
};

// Decodes the file, changes one thing and encodes it again. The new file has a correct check sum,
// so a refusal must come from the changed value itself. If decoding fails, the ASSERT leaves only
// this helper and the bytes stay as they were.
void change_record(std::string& bytes, const std::function<void(saved_game&)>& change) {
    saved_game g;
    std::string problem;
    ASSERT_TRUE(decode_saved_game(byte_view(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), g, problem))
        << problem;
    change(g);
    bytes = encode_saved_game(g, SAVE_DESCRIPTION);
}

std::function<void(std::string&)> cut_to(double fraction) {
    // The fraction is captured by value because the function outlives this call. A fraction of 0
    // gives an empty file, and 0.5 rounds down, so 4001 bytes become 2000.
    return [fraction](std::string& b) { b.resize(size_t(double(b.size()) * fraction)); };
}
// The file as an earlier Korvel wrote it, without the check sum, changed.
std::function<void(std::string&)> untrailed(std::function<void(std::string&)> change) {
    return [change](std::string& b) {
        // With the four bytes of the check sum gone, the reader has to notice the change by the
        // layout alone. A file cut just there and not changed would be accepted.
        b.resize(b.size() - 4);
        change(b);
    };
}
std::function<void(std::string&)> record(std::function<void(saved_game&)> change) {
    return [change](std::string& b) { change_record(b, change); };
}

// The first rows damage bytes; those made with record() are well-formed files with a value that
// does not fit the game. In the replay kind row the check sum is already gone, so the file ends in
// a 15-byte record and a one-byte terminator, and size - 16 is the last record's kind. The value 9
// there is neither a known kind nor the ending zero. Several rows sit just past a limit: 41 bytes,
// object 64, colour 16, one record over the maximum.
const bad_file BAD_FILES[] = {
    {"empty", cut_to(0)},
    {"signature only", [](std::string& b) { b.resize(8); }},
    {"half", cut_to(0.5)},
    {"no terminator", untrailed([](std::string& b) { b.pop_back(); })},
    {"a byte after the terminator", untrailed([](std::string& b) { b += '\0'; })},
    {"another signature", untrailed([](std::string& b) { b[0] = 'k'; })},
    {"a replay kind no call makes", untrailed([](std::string& b) { b[b.size() - 16] = 9; })},
    {"a flipped byte under the check sum", [](std::string& b) { b[b.size() / 2] ^= 0x10; }},
    {"a check sum of another file", [](std::string& b) { b[b.size() - 1] ^= 1; }},
    {"more replay records than a game makes",
     record([](saved_game& g) { g.replay.resize(MAX_REPLAY_RECORDS + 1, g.replay[1]); })},
    {"another game", record([](saved_game& g) { g.game_id = "OTHER"; })},
    {"more items than the game", record([](saved_game& g) { g.item_rooms.push_back(3); })},
    {"a string of 41 bytes", record([](saved_game& g) { g.strings[2] = std::string(41, 'x'); })},
    {"an id of 9 bytes", record([](saved_game& g) { g.game_id = "SAVETEST1"; })},
    {"an object numbered past the table", record([](saved_game& g) { g.objects[3].number = 64; })},
    {"a loaded view the directory lacks", record([](saved_game& g) { g.view_flags[200] = ENTRY_LOADED; })},
    {"an object on a view the game lacks", record([](saved_game& g) { g.objects[5].view_number = 9; })},
    {"an object on a loop the view lacks", record([](saved_game& g) { g.objects[5].loop_number = 2; })},
    {"an added cel the view lacks", record([](saved_game& g) { g.replay[1].values[2] = 5; })},
    {"a picture the game lacks", record([](saved_game& g) { g.replay[0].values[0] = 77; })},
    {"a second cleared picture", record([](saved_game& g) { g.replay.push_back(g.replay[0]); })},
    {"a clear flag of 2", record([](saved_game& g) { g.replay[0].values[1] = 2; })},
    {"an added view at column 300", record([](saved_game& g) { g.replay[2].values[3] = 300; })},
    {"a drawn object without a view", record([](saved_game& g) { g.objects[10].flags = OBJ_DRAWN; })},
    {"a scan start outside the logic", record([](saved_game& g) { g.logics[1].scan_start = 30000; })},
    {"a colour outside the palette", record([](saved_game& g) { g.text_fg = 16; })},
};

class CorruptFile : public SavedGames, public ::testing::WithParamInterface<bad_file> {};

TEST_P(CorruptFile, IsRefusedAndTheGameGoesOnAsItWas) {
    run_logic(1);
    ASSERT_EQ(save(), STATUS_OK);
    std::string bytes = test::read_file(save_file());
    GetParam().spoil(bytes);
    test::temp_dir scratch;
    // The spoilt bytes are written elsewhere and then renamed over the save, which replaces it as
    // a whole.
    fs::rename(scratch.write("spoilt", bytes), save_file());
    // The live game must differ from the saved one, or a restore that got part of the way before
    // refusing could go unseen in the snapshot.
    run_logic(2);
    const std::string before = game_snapshot();
    EXPECT_EQ(restore(), STATUS_FILE);
    EXPECT_EQ(last_message(), "Error loading game.");
    // Comparing inside EXPECT_TRUE keeps a failure from printing both snapshots in full.
    EXPECT_TRUE(game_snapshot() == before) << "the restore changed the game";
}

// GoogleTest wants names of letters, digits and underscores, so "an id of 9 bytes" becomes
// an_id_of_9_bytes. Names must stay unique after this, so two rows may not differ in punctuation
// alone.
INSTANTIATE_TEST_SUITE_P(Cases, CorruptFile, ::testing::ValuesIn(BAD_FILES), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(uint8_t(c))) c = '_';
    return name;
});

// With no saved game yet the rows are all empty: Enter chooses none of
// them, Esc leaves the game as it was, without a message.
TEST_F(SavedGames, NoSavedGameYetOffersNothingToRestore) {
    run_logic(1);
    const std::string before = game_snapshot();
    // The keys are given before the call, which then takes them: two tries at an empty row and the
    // way out.
    press({KEY_ENTER, KEY_DOWN, KEY_ENTER, KEY_ESCAPE});
    // Leaving with Esc counts as success, not as a failed restore.
    EXPECT_EQ(restore_game(), STATUS_OK);
    EXPECT_TRUE(shown_messages().empty());
    EXPECT_TRUE(game_snapshot() == before);
}

// A write that fails half-way, as on a full disk.
TEST_F(SavedGames, ASaveThatFailsHalfWayKeepsTheOldOne) {
    run_logic(1);
    ASSERT_EQ(save(), STATUS_OK);
    const std::string old = test::read_file(save_file());
    run_logic(2);
    {
        // The limit of 300 bytes falls well inside the file, as the 256 saved logics alone take 5
        // bytes each, 1280 in all. The block ends its life before the files are read again.
        const test::file_size_limit disk_full(300);
        EXPECT_EQ(save(), STATUS_FILE);
    }
    EXPECT_EQ(last_message(), "Couldn't save game.");
    EXPECT_EQ(test::read_file(save_file()), old);
    EXPECT_EQ(test::names_in(home.str() + "/.korvel/SAVETEST"), (std::set<std::string>{"00000000.sav", "00000000.png"}))
        << "the temporary file is left behind";
}

TEST_F(SavedGames, AFolderInPlaceOfTheFileIsNeitherSavedNorRestored) {
    run_logic(1);
    // This makes a folder with the save file's own name, and its parents, so the name exists but
    // cannot be replaced by or read as a file.
    fs::create_directories(save_file());
    EXPECT_EQ(save(), STATUS_FILE);
    EXPECT_EQ(last_message(), "Couldn't save game.");
    // The snapshot is taken after the failed save, so it measures only what the restore does.
    const std::string before = game_snapshot();
    EXPECT_EQ(restore(), STATUS_FILE);
    EXPECT_EQ(last_message(), "Error loading game.");
    EXPECT_TRUE(game_snapshot() == before);
}

TEST_F(SavedGames, WithoutAHomeFolderNothingIsSaved) {
    const test::scoped_env no_home("HOME", "");
    // KORVEL must be emptied too, since it is used when HOME is empty.
    const test::scoped_env no_korvel("KORVEL", "");
    confirm(1);
    EXPECT_EQ(save_game(), STATUS_FILE);
    EXPECT_EQ(shown_messages(), std::vector<std::string>{"Couldn't save game."});
    confirm(1);
    EXPECT_EQ(restore_game(), STATUS_FILE);
    EXPECT_EQ(last_message(), "Error loading game.");
    // The fixture's own home is checked as well, in case the save fell back to it.
    EXPECT_FALSE(fs::exists(home.str() + "/.korvel"));
}

// HOME names a file, so no folder can be made in it: the console says
// which folder and why, and the player is told the game was not saved.
TEST_F(SavedGames, AFolderThatCannotBeMadeIsNamed) {
    const std::string not_a_folder = home.write("plain-file", "x");
    const test::scoped_env file_home("HOME", not_a_folder);
    run_logic(1);
    EXPECT_EQ(save(), STATUS_FILE);
    EXPECT_EQ(last_message(), "Couldn't save game.");
    // The reason is taken from strerror, so the test follows the wording of the C library it runs
    // on. ENOTDIR is the error because a part of the path is a plain file.
    const std::string expected =
        "save.game: " + not_a_folder + "/.korvel: cannot be made: " + std::strerror(ENOTDIR) + "\n";
    EXPECT_NE(console_history().find(expected), std::string::npos) << console_history();
}

TEST_F(SavedGames, KorvelStandsInForAMissingHome) {
    test::temp_dir other;
    const test::scoped_env no_home("HOME", "");
    const test::scoped_env korvel("KORVEL", other.str());
    run_logic(1);
    ASSERT_EQ(save(), STATUS_OK);
    // The path below the KORVEL folder is the same as it would be below HOME.
    EXPECT_TRUE(fs::is_regular_file(other.str() + "/.korvel/SAVETEST/00000000.sav"));
}

// The logic that restores goes on from where the saved one was: after its
// save.game, with the restored values; the restore key is not seen again.
TEST_F(SavedGames, ALogicGoesOnFromItsSaveGame) {
    run_logic(1);
    set_flag(210, 1);
    confirm(3);
    run_logic(3);
    EXPECT_EQ(get_var(30), 8);
    set_flag(211, 1);
    // The 50 is a marker: if the variables were not restored, the increment after save.game would
    // give 51 and not 8.
    set_var(30, 50);
    confirm(2);
    run_logic(3);
    EXPECT_EQ(get_var(30), 8);  // 7 as saved, then the increment once
    // Flag 211 was set only after the save, so the restore clears it again.
    EXPECT_FALSE(get_flag(211));
    EXPECT_EQ(last_message(), "Game loaded.");
}

// A logic the saved game had not loaded is unloaded by the restore it runs:
// it stops there, and the restored game goes on.
TEST_F(SavedGames, ALogicUnloadedByItsOwnRestoreStops) {
    run_logic(1);
    // Logic 5 is not loaded at this point, so the file records it as absent.
    ASSERT_EQ(save(), STATUS_OK);
    confirm(2);
    run_logic(5);
    EXPECT_EQ(last_message(), "Game loaded.");
    EXPECT_FALSE(is_loaded(RES_LOGIC, 5));
    // A 1 here would mean that logic 5 ran on past its own restore.
    EXPECT_NE(get_var(33), 1);
    // This is the value saved after logic 1, which shows that the restored state stands after
    // logic 5 has stopped.
    EXPECT_EQ(get_var(30), 7);
}

}  // namespace
}  // namespace korvel
