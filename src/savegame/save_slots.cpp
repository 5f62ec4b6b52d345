#include "savegame/save_slots.h"

#include "core/file_read.h"
#include "core/file_system.h"
#include "core/status.h"
#include "savegame/save_format.h"
#include "savegame/save_paths.h"
#include "savegame/save_state.h"

namespace korvel {

namespace {

// The file's description and time. Anything else at the name (a folder, a
// pipe, an empty or foreign file) still takes the slot, so the player sees
// it and can delete it or save over it; choosing it says what is wrong.
save_slot look_at(int number, const std::string& path, const std::string& thumbnail) {
    save_slot slot;
    slot.number = number;
    slot.path = path;
    slot.thumbnail = thumbnail;
    const file_info info = file_status(path);
    if (info.kind == file_kind::missing) return slot;
    slot.used = true;
    slot.saved_at = info.modified;
    std::vector<uint8_t> bytes;
    std::string problem;
    std::optional<std::string> description;
    if (info.kind == file_kind::regular && read_file(path, bytes, problem, MAX_SAVE_FILE) == STATUS_OK)
        description = saved_description(byte_view(bytes));
    slot.unreadable = !description;
    if (description) slot.description = *description;
    return slot;
}

// Whether the older shared file holds a saved game of this very game.
bool fits_running_game(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string problem;
    saved_game game;
    return file_status(path).kind == file_kind::regular &&
           read_file(path, bytes, problem, MAX_SAVE_FILE) == STATUS_OK &&
           decode_saved_game(byte_view(bytes), game, problem) && check_restore(game, problem);
}

}  // namespace

std::vector<save_slot> list_slots(const std::string& home, bool restoring) {
    std::vector<save_slot> slots;
    if (restoring) {
        save_slot autosave = look_at(AUTOSAVE_SLOT, autosave_path(home), thumbnail_of(autosave_path(home)));
        if (autosave.used && !autosave.unreadable) slots.push_back(autosave);
    }
    for (int n = 0; n < SAVE_SLOTS; ++n) slots.push_back(look_at(n, slot_file_path(home, n), thumbnail_of(slot_file_path(home, n))));
    const std::string older = older_save_path(home);
    if (restoring && !older.empty() && older != slot_file_path(home, 0) && fits_running_game(older)) {
        slots.push_back(look_at(OLDER_SLOT, older, ""));
    }
    return slots;
}

}  // namespace korvel
