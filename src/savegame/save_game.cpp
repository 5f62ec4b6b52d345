#include "savegame/save_game.h"

#include <vector>

#include "core/atomic_file.h"
#include "core/bytes.h"
#include "core/file_read.h"
#include "core/log.h"
#include "core/status.h"
#include "graphics/text.h"
#include "savegame/save_format.h"
#include "savegame/save_paths.h"
#include "savegame/save_state.h"
#include "ui/message_window.h"

namespace korvel {

namespace {

constexpr char MULTI_SLOT_TEXT[] =
    "Multi-slot savegames are under development and will be available in future versions of Korvel.";
constexpr char SAVED_TEXT[] = "Game saved.";
constexpr char SAVE_FAILED_TEXT[] = "Couldn't save game.";
constexpr char LOADED_TEXT[] = "Game loaded.";
constexpr char LOAD_FAILED_TEXT[] = "Error loading game.";
constexpr unsigned SAVE_FILE_MODE = 0644;
// A save killed half-way leaves its hidden temporary file; the next save
// clears those older than this, which no live save can still be writing.
constexpr int STALE_TEMPORARY_SECONDS = 60;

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

}  // namespace

int write_save_file(const std::string& path, const std::string& description) {
    const std::string bytes = encode_saved_game(capture_saved_game(), description);
    if (const std::string problem = unrestorable(bytes); !problem.empty()) {
        console_print("save.game: %s: %s\n", path.c_str(), problem.c_str());
        return STATUS_FILE;
    }
    std::string error;
    if (!write_file_atomically(path, bytes, {SAVE_FILE_MODE, true}, error)) {
        console_print("save.game: %s\n", error.c_str());
        return STATUS_FILE;
    }
    remove_stale_temporaries(path, STALE_TEMPORARY_SECONDS);
    return STATUS_OK;
}

int read_save_file(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string problem;
    saved_game game;
    if (read_file(path, bytes, problem, MAX_SAVE_FILE) != STATUS_OK ||
        !decode_saved_game(byte_view(bytes), game, problem) || !prepare_restore(game, problem)) {
        console_print("restore.game: %s: %s\n", path.c_str(), problem.c_str());
        return STATUS_FILE;
    }
    apply_saved_game(game);
    return STATUS_OK;
}

int save_game() {
    std::string home;
    if (!home_folder("save.game", home)) {
        message_box(SAVE_FAILED_TEXT);
        return STATUS_FILE;
    }
    message_box(MULTI_SLOT_TEXT);
    make_folders("save.game", home);
    if (write_save_file(save_file_path(home), SAVE_DESCRIPTION) != STATUS_OK) {
        message_box(SAVE_FAILED_TEXT);
        return STATUS_FILE;
    }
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
    const int status = read_save_file(save_file_path(home));
    message_box(status == STATUS_OK ? LOADED_TEXT : LOAD_FAILED_TEXT);
    return status;
}

}  // namespace korvel
