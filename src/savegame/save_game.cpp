#include "savegame/save_game.h"

#include <optional>
#include <vector>

#include "core/atomic_file.h"
#include "core/bytes.h"
#include "core/context.h"
#include "core/file_read.h"
#include "core/file_system.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/reserved.h"
#include "core/status.h"
#include "core/ticks.h"
#include "graphics/text.h"
#include "graphics/thumbnail.h"
#include "savegame/save_format.h"
#include "savegame/save_paths.h"
#include "savegame/save_slots.h"
#include "savegame/save_state.h"
#include "ui/message_window.h"
#include "ui/slot_dialog.h"

namespace korvel {

namespace {

save_session& session() { return ctx().saves.session; }

constexpr char SAVED_TEXT[] = "Game saved.";
constexpr char SAVE_FAILED_TEXT[] = "Couldn't save game.";
constexpr char LOADED_TEXT[] = "Game loaded.";
constexpr char LOAD_FAILED_TEXT[] = "Error loading game.";
constexpr char SAVE_TITLE[] = "Save the game in which slot?";
constexpr char RESTORE_TITLE[] = "Restore which saved game?";
constexpr char DESCRIPTION_TITLE[] = "Describe this saved game:";
constexpr char AUTOSAVE_DESCRIPTION[] = "Autosave";
constexpr unsigned SAVE_FILE_MODE = 0644;
// A save killed half-way leaves its hidden temporary file; the next save
// clears those older than this, which no live save can still be writing.
constexpr int STALE_TEMPORARY_SECONDS = 60;
// A minute of 55 ms ticks between two autosaves.
constexpr uint64_t AUTOSAVE_TICKS = 60000 / 55;


byte_view view_of(const std::string& bytes) {
    return byte_view(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// A file this program would refuse to restore is not written: the player
// would be told the game was saved when it was not.
std::string unrestorable(const std::string& bytes) {
    if (bytes.size() > MAX_SAVE_FILE) return "the game's state is larger than a saved game may be";
    saved_game check;
    std::string problem;
    if (!decode_saved_game(view_of(bytes), check, problem)) return "the game's state cannot be saved: " + problem;
    return "";
}

bool home_folder(const char* command, std::string& home) {
    if (get_home_dir(home) == 0) return true;
    console_print("%s: neither HOME nor KORVEL names a folder\n", command);
    return false;
}

// A folder that cannot be made is told on the console; the file's creation
// or opening then fails and decides.
void make_folders(const char* command, const std::string& home) {
    if (const std::string problem = make_save_folders(home); !problem.empty())
        console_print("%s: %s\n", command, problem.c_str());
}

int write_game(const char* command, const std::string& path, const std::string& description) {
    // A pipe or a device at a slot's name would take the save and keep
    // nothing (or hold the game until something reads it).
    if (file_status(path).kind == file_kind::other) {
        console_print("%s: %s: is not a regular file\n", command, path.c_str());
        return STATUS_FILE;
    }
    const std::string bytes = encode_saved_game(capture_saved_game(), description);
    if (const std::string problem = unrestorable(bytes); !problem.empty()) {
        console_print("%s: %s: %s\n", command, path.c_str(), problem.c_str());
        return STATUS_FILE;
    }
    std::string error;
    if (!write_file_atomically(path, bytes, {SAVE_FILE_MODE, true}, error)) {
        console_print("%s: %s\n", command, error.c_str());
        return STATUS_FILE;
    }
    remove_stale_temporaries(path, STALE_TEMPORARY_SECONDS);
    return STATUS_OK;
}

// The picture follows its saved game; one that cannot be written goes, so
// no older picture stands beside the new save.
void write_picture(const char* command, const std::string& save_path, const thumbnail_pixels& picture) {
    const std::string path = thumbnail_of(save_path);
    std::string error;
    if (write_thumbnail(path, picture, error)) return;
    console_print("%s: %s\n", command, error.c_str());
    if (file_status(path, false).kind == file_kind::regular) remove_file(path);
}

// The row the dialog opens on: the slot used last in this run; in a new run
// the newest saved game (the first of equal times), so Enter in the restore
// dialog takes up where the player left off; the first row when there is
// none. The older shared file is no candidate: its time says nothing of this
// game's play.
int row_of(const std::vector<save_slot>& slots, std::optional<int> number) {
    for (size_t i = 0; number && i < slots.size(); ++i)
        if (slots[i].number == *number) return int(i);
    int newest = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
        const save_slot& slot = slots[i];
        const save_slot& best = slots[size_t(newest)];
        const bool best_counts = best.used && !best.unreadable;
        if (slot.number == OLDER_SLOT) continue;
        if (slot.used && !slot.unreadable && (!best_counts || slot.saved_at > best.saved_at)) newest = int(i);
    }
    return newest;
}

// The slot's saved game and its picture go; the row is empty afterwards.
save_slot remove_slot(const save_slot& slot) {
    for (const std::string& path : {slot.path, slot.thumbnail})
        if (!path.empty() && file_status(path, false).kind != file_kind::missing && remove_file(path) != 0)
            console_print("delete: %s: cannot be removed\n", path.c_str());
    save_slot empty;
    empty.number = slot.number;
    empty.path = slot.path;
    empty.thumbnail = slot.thumbnail;
    return empty;
}

std::string offered_description(const save_slot& slot) {
    if (slot.used && !slot.unreadable && !slot.description.empty()) return slot.description;
    return "Room " + std::to_string(get_var(VAR_ROOM)) + ", score " + std::to_string(get_var(VAR_SCORE));
}

}  // namespace

int write_save_file(const std::string& path, const std::string& description) {
    return write_game("save.game", path, description);
}

int read_save_file(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string problem;
    saved_game game;
    const file_kind kind = file_status(path).kind;
    if (kind != file_kind::regular && kind != file_kind::missing) problem = "is not a regular file";
    else if (read_file(path, bytes, problem, MAX_SAVE_FILE) == STATUS_OK &&
             decode_saved_game(byte_view(bytes), game, problem) && prepare_restore(game, problem)) {
        apply_saved_game(game);
        return STATUS_OK;
    }
    console_print("restore.game: %s: %s\n", path.c_str(), problem.c_str());
    return STATUS_FILE;
}

int save_game() {
    // The picture is the screen before the dialog covers it.
    const thumbnail_pixels picture = capture_thumbnail();
    std::string home;
    if (!home_folder("save.game", home)) {
        message_box(SAVE_FAILED_TEXT);
        return STATUS_FILE;
    }
    // Without its folder no slot can be written: the player hears so now,
    // not after choosing one and typing its name.
    if (const std::string problem = make_save_folders(home); !problem.empty()) {
        console_print("save.game: %s\n", problem.c_str());
        message_box(SAVE_FAILED_TEXT);
        return STATUS_FILE;
    }
    const std::vector<save_slot> slots = list_slots(home, false);
    const std::optional<int> row =
        run_slot_dialog({SAVE_TITLE, slots, row_of(slots, session().last_slot), true, remove_slot});
    if (!row) return STATUS_OK;
    const save_slot& slot = slots[size_t(*row)];
    // The slot as the dialog found it; a deletion there made it empty.
    const save_slot now = list_slots(home, false)[size_t(*row)];
    const std::optional<std::string> description = ask_description(DESCRIPTION_TITLE, offered_description(now));
    if (!description) return STATUS_OK;
    if (write_save_file(slot.path, *description) != STATUS_OK) {
        message_box(SAVE_FAILED_TEXT);
        return STATUS_FILE;
    }
    write_picture("save.game", slot.path, picture);
    session().last_slot = slot.number;
    message_box(SAVED_TEXT);
    return STATUS_OK;
}

int restore_game() {
    std::string home;
    if (!home_folder("restore.game", home)) {
        message_box(LOAD_FAILED_TEXT);
        return STATUS_FILE;
    }
    make_folders("restore.game", home);
    const std::vector<save_slot> slots = list_slots(home, true);
    const std::optional<int> row =
        run_slot_dialog({RESTORE_TITLE, slots, row_of(slots, session().last_slot), false, remove_slot});
    if (!row) return STATUS_OK;
    const save_slot& slot = slots[size_t(*row)];
    const int status = read_save_file(slot.path);
    if (status == STATUS_OK && slot.number >= 0) session().last_slot = slot.number;
    message_box(status == STATUS_OK ? LOADED_TEXT : LOAD_FAILED_TEXT);
    return status;
}

void set_autosave(bool on) { session().autosave_on = on; }

void autosave_after_cycle(int room_before) {
    if (!session().autosave_on || get_var(VAR_ROOM) == room_before || state.quit_request != 0) return;
    const uint64_t now = ticks_counted();
    if (session().last_autosave && now - *session().last_autosave < AUTOSAVE_TICKS) return;
    session().last_autosave = now;
    std::string home;
    if (get_home_dir(home) != 0) {
        console_print("autosave: neither HOME nor KORVEL names a folder\n");
        return;
    }
    make_folders("autosave", home);
    const std::string path = autosave_path(home);
    if (write_game("autosave", path, AUTOSAVE_DESCRIPTION) == STATUS_OK)
        write_picture("autosave", path, capture_thumbnail());
}

}  // namespace korvel
