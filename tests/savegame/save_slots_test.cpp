// The slot dialog of save.game and restore.game as the player drives it:
// choosing a slot, naming it, its picture, Esc, Delete, and what stands at
// a slot's name when it is not a saved game.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "console/console.h"
#include "core/context.h"
#include "core/reserved.h"
#include "graphics/thumbnail.h"
#include "logic/executor.h"
#include "platform/headless/state_dump.h"
#include "savegame/save_slots.h"
#include "savegame/saved_game_fixture.h"
#include "support/run_korvel.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

class SlotDialog : public SavedGames {
protected:
    std::string folder() const { return home.str() + "/.korvel/SAVETEST"; }
    std::string slot(int n) const {
        char name[16];
        std::snprintf(name, sizeof name, "/%08d.sav", n);
        return folder() + name;
    }
    std::string description_of(const std::string& path) const {
        const std::string bytes = test::read_file(path);
        const auto text = saved_description(byte_view(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        return text.value_or("(none)");
    }
    // Down twice, Enter, a new description, Enter, and "Game saved.".
    int save_to_slot_two(const std::string& description) {
        press({KEY_DOWN, KEY_DOWN, KEY_ENTER});
        type(description);
        press({KEY_ENTER, KEY_ENTER});
        return save_game();
    }
};

TEST_F(SlotDialog, SavesToTheChosenSlotWithItsDescriptionAndPicture) {
    run_logic(1);
    ASSERT_EQ(save_to_slot_two("by the well"), STATUS_OK);
    EXPECT_EQ(test::names_in(folder()), (std::set<std::string>{"00000002.sav", "00000002.png"}));
    EXPECT_EQ(description_of(slot(2)), "by the well");
    const auto picture = read_thumbnail(folder() + "/00000002.png");
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(*picture, capture_thumbnail());  // the screen as it was, under the dialog
    EXPECT_EQ(last_message(), "Game saved.");
    const nlohmann::json slots = nlohmann::json::parse(state_json()).at("save_slots");
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_EQ(slots[0].at("slot"), 2);
    EXPECT_EQ(slots[0].at("description"), "by the well");
    EXPECT_EQ(slots[0].at("time").get<std::string>().size(), 19u);  // YYYY-MM-DD HH:MM:SS

    // The dialog opens on slot 2 now: Enter restores it.
    run_logic(2);
    ASSERT_EQ(restore(), STATUS_OK);
    EXPECT_EQ(get_var(VAR_ROOM), 4);
}

// The offered description is "Room N, score S" for an empty slot and the
// slot's own for a used one; Enter keeps it.
TEST_F(SlotDialog, OffersTheRoomAndScoreOrTheSlotsOwnDescription) {
    run_logic(1);
    set_var(VAR_SCORE, 12);
    ASSERT_EQ(save(), STATUS_OK);
    EXPECT_EQ(description_of(slot(0)), "Room 4, score 12");
    ASSERT_EQ(save_to_slot_two("at the gate"), STATUS_OK);
    press({KEY_ENTER});  // the dialog opens on slot 2, the last used
    press({KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE});
    type("door");
    press({KEY_ENTER, KEY_ENTER});
    ASSERT_EQ(save_game(), STATUS_OK);
    EXPECT_EQ(description_of(slot(2)), "at the door");
}

TEST_F(SlotDialog, EscapeInTheListOrTheDescriptionWritesNothing) {
    run_logic(1);
    press({KEY_DOWN, KEY_ESCAPE});
    EXPECT_EQ(save_game(), STATUS_OK);
    press({KEY_ENTER, KEY_ESCAPE});
    EXPECT_EQ(save_game(), STATUS_OK);
    EXPECT_TRUE(test::names_in(folder()).empty());
    EXPECT_TRUE(shown_messages().empty());
}

TEST_F(SlotDialog, DeleteAsksAndRemovesTheSlotsFilesOnYes) {
    run_logic(1);
    ASSERT_EQ(save(), STATUS_OK);
    press({KEY_DELETE, 'n', KEY_ESCAPE});
    EXPECT_EQ(restore_game(), STATUS_OK);
    EXPECT_EQ(test::names_in(folder()), (std::set<std::string>{"00000000.sav", "00000000.png"}));
    EXPECT_EQ(last_message(), "Delete this saved game?");
    press({KEY_DELETE, 'y', KEY_ENTER, KEY_ESCAPE});  // Enter on the now empty row does nothing
    EXPECT_EQ(restore_game(), STATUS_OK);
    EXPECT_TRUE(test::names_in(folder()).empty());
}

// In a new run, before any save or restore, the dialogs open on the newest
// saved game rather than the first row.
TEST_F(SlotDialog, ANewRunOpensOnTheNewestSavedGame) {
    run_logic(1);
    fs::create_directories(folder());
    ASSERT_EQ(write_save_file(slot(5), "older"), STATUS_OK);
    run_logic(2);  // the room the newer save keeps
    ASSERT_EQ(write_save_file(slot(3), "newer"), STATUS_OK);
    const auto now = fs::last_write_time(slot(3));
    fs::last_write_time(slot(5), now - std::chrono::hours(1));
    run_logic(1);
    ASSERT_EQ(restore(), STATUS_OK);  // Enter on the row it opens on
    EXPECT_EQ(get_var(VAR_ROOM), 9);

    // Another new run after slot 5 was saved again.
    ctx().saves.session.last_slot.reset();
    fs::last_write_time(slot(5), now + std::chrono::hours(1));
    ASSERT_EQ(restore(), STATUS_OK);
    EXPECT_EQ(get_var(VAR_ROOM), 4);
}

// A description may hold any byte; it is kept as it is and never expanded.
TEST_F(SlotDialog, ADescriptionOfAnyBytesIsKept) {
    run_logic(1);
    const std::string odd = std::string("%v3 \\n\x01\xE9\xFF", 9);
    fs::create_directories(folder());
    ASSERT_EQ(write_save_file(slot(0), odd), STATUS_OK);
    EXPECT_EQ(list_slots(home.str(), false)[0].description, odd);
    ASSERT_EQ(restore(), STATUS_OK);
}

// What stands at a slot's name and is no saved game takes the slot: it is
// refused when chosen, and the game goes on; a pipe is never written to.
TEST_F(SlotDialog, AnythingElseAtTheSlotIsRefusedWithoutWaiting) {
    run_logic(1);
    fs::create_directories(folder());
#ifdef _WIN32
    const std::vector<std::string> kinds = {"empty file"};  // Windows has no named pipes in folders
#else
    const std::vector<std::string> kinds = {"empty file", "pipe"};
#endif
    for (const std::string& kind : kinds) {
        SCOPED_TRACE(kind);
        fs::remove(slot(0));
#ifndef _WIN32
        if (kind == "pipe") {
            ASSERT_EQ(mkfifo(slot(0).c_str(), 0600), 0);
        }
#endif
        if (kind == "empty file") std::ofstream(slot(0)).close();
        EXPECT_EQ(slot_label(list_slots(home.str(), true)[0]), "(cannot be read)");
        EXPECT_EQ(restore(), STATUS_FILE);
        EXPECT_EQ(last_message(), "Error loading game.");
        if (kind != "pipe") continue;
        EXPECT_EQ(save(), STATUS_FILE);
        EXPECT_EQ(last_message(), "Couldn't save game.");
        EXPECT_NE(console_history().find(slot(0) + ": is not a regular file"), std::string::npos);
    }
}

// A picture that is missing or no PNG shows an empty frame; the restore
// goes on.
TEST_F(SlotDialog, ABrokenPictureNeverStopsARestore) {
    run_logic(1);
    ASSERT_EQ(save(), STATUS_OK);
    home.write(".korvel/SAVETEST/00000000.png", "not a picture");
    EXPECT_FALSE(read_thumbnail(folder() + "/00000000.png").has_value());
    run_logic(2);
    ASSERT_EQ(restore(), STATUS_OK);
    EXPECT_EQ(get_var(VAR_ROOM), 4);
}

#ifndef _WIN32  // symbolic links need rights a Windows user seldom has
// A link planted at the slot's name is replaced by the saved game; the
// file it pointed to is left as it was.
TEST_F(SlotDialog, ALinkAtTheSlotLeavesItsTargetUntouched) {
    run_logic(1);
    test::temp_dir elsewhere;
    const std::string target = elsewhere.write("passwd", "root:x:0:0:root:/root:/bin/bash\n");
    fs::create_directories(folder());
    fs::create_symlink(target, slot(0));
    ASSERT_EQ(save(), STATUS_OK);
    EXPECT_EQ(test::read_file(target), "root:x:0:0:root:/root:/bin/bash\n");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(slot(0))));
    EXPECT_EQ(description_of(slot(0)), "Room 4, score 0");
}
#endif

// The check sum at the end is Korvel's own: a file of an earlier version,
// without it, restores as before.
TEST_F(SlotDialog, AFileWithoutTheCheckSumIsRead) {
    run_logic(1);
    ASSERT_EQ(save(), STATUS_OK);
    std::string bytes = test::read_file(slot(0));
    bytes.resize(bytes.size() - 4);
    test::temp_dir scratch;
    fs::rename(scratch.write("old", bytes), slot(0));
    run_logic(2);
    ASSERT_EQ(restore(), STATUS_OK);
    EXPECT_EQ(get_var(VAR_ROOM), 4);
}

TEST_F(SlotDialog, AFlippedByteIsRefusedAsDamaged) {
    run_logic(1);
    ASSERT_EQ(save(), STATUS_OK);
    std::string bytes = test::read_file(slot(0));
    bytes[100] ^= 1;
    test::temp_dir scratch;
    fs::rename(scratch.write("flipped", bytes), slot(0));
    EXPECT_EQ(restore(), STATUS_FILE);
    const std::string expected = "restore.game: " + slot(0) + ": damaged: its check sum does not match\n";
    EXPECT_NE(console_history().find(expected), std::string::npos) << console_history();
}

// Entering a new room saves to autosave.sav, once a minute at most; the
// restore dialog lists it first, the save dialog never.
TEST_F(SlotDialog, TheAutosaveIsWrittenOnANewRoomAndListedFirstForRestoring) {
    run_logic(1);
    const std::string autosave = folder() + "/autosave.sav";
    autosave_after_cycle(get_var(VAR_ROOM));
    EXPECT_FALSE(fs::exists(autosave)) << "saved without a new room";
    set_autosave(true);
    autosave_after_cycle(get_var(VAR_ROOM) + 1);
    ASSERT_TRUE(fs::is_regular_file(autosave));
    EXPECT_TRUE(fs::is_regular_file(folder() + "/autosave.png"));
    fs::remove(autosave);
    autosave_after_cycle(get_var(VAR_ROOM) + 1);
    EXPECT_FALSE(fs::exists(autosave)) << "saved twice within a minute";
    set_autosave(false);

    ASSERT_EQ(write_save_file(autosave, "Autosave"), STATUS_OK);
    EXPECT_EQ(slot_label(list_slots(home.str(), true).front()), "Autosave");
    EXPECT_EQ(list_slots(home.str(), false).front().number, 0);
    run_logic(2);
    ASSERT_EQ(restore(), STATUS_OK);  // Enter on the first row
    EXPECT_EQ(get_var(VAR_ROOM), 4);
    EXPECT_TRUE(shown_messages().back() == "Game loaded.");
}

// A game without an id once saved into the one folder all such games
// shared. Its file there is offered, last, when it is a saved game of the
// running game; restoring it moves and deletes nothing.
TEST_F(SlotDialog, AnOlderSavedGameOfThisGameIsOfferedAndLeftInPlace) {
    run_logic(1);
    state.game_id[0] = '\0';
    const std::string older = home.str() + "/.korvel/_/00000000.sav";
    fs::create_directories(home.str() + "/.korvel/_");
    ASSERT_EQ(write_save_file(older, "Save game test"), STATUS_OK);
    const std::string bytes = test::read_file(older);
    EXPECT_EQ(slot_label(list_slots(home.str(), true).back()), "older saved game");
    run_logic(2);
    state.game_id[0] = '\0';
    press({KEY_UP, KEY_ENTER, KEY_ENTER});  // Up from the first row is the last
    ASSERT_EQ(restore_game(), STATUS_OK);
    EXPECT_EQ(get_var(VAR_ROOM), 4);
    EXPECT_EQ(test::read_file(older), bytes);

    // Another game's file there (one more item than this game has) is not offered.
    saved_game other;
    std::string problem;
    ASSERT_TRUE(decode_saved_game(byte_view(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), other,
                                  problem));
    other.item_rooms.push_back(0);
    home.write(".korvel/_/00000000.sav", encode_saved_game(other, "another game"));
    state.game_id[0] = '\0';
    EXPECT_NE(slot_label(list_slots(home.str(), true).back()), "older saved game");
}

// Nobody plays a headless run: it autosaves only when the option asks.
TEST(Autosave, AHeadlessRunAutosavesOnlyWhenAsked) {
    test::game_folder game;
    game.add_resource(RES_LOGIC, 0,
                      assemble_logic("set.game.id 1 if equaln 0 0 { new.room 1 } return message 1 \"AUTO\""));
    game.add_resource(RES_LOGIC, 1, assemble_logic("return"));
    game.add_words({{"look", 20}});
    game.add_objects({{"key", 4}});
    for (const bool asked : {false, true}) {
        test::temp_dir home;
        std::vector<std::string> args = {"--headless", "--ticks", "20", game.path()};
        if (asked) args.insert(args.begin() + 1, {"--autosave", "on"});
        const auto run = test::run_korvel(args, home.str());
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(fs::exists(home.str() + "/.korvel/AUTO/autosave.sav"), asked) << run.output;
    }
}

}  // namespace
}  // namespace korvel
