// The saved games of the running game as the slot dialog and the state file
// list them: the autosave, slots 0 to SAVE_SLOTS - 1, and the game's saved
// game in the folder all games without an id once shared.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvel {

constexpr int AUTOSAVE_SLOT = -1;
constexpr int OLDER_SLOT = -2;
// What a description may hold as the player types it.
constexpr int MAX_DESCRIPTION = 30;

struct save_slot {
    int number = 0;  // 0.., AUTOSAVE_SLOT or OLDER_SLOT
    std::string path;
    std::string thumbnail;  // "" for the older saved game, which has none
    bool used = false;       // something stands at the path
    bool unreadable = false; // ... that is not a saved game (a folder, a pipe, a damaged file)
    std::string description;
    int64_t saved_at = 0;  // seconds since 1970, when used
};

// The numbered slots, used or not; for restoring, the autosave first and
// the older saved game last, each only when there is one (the older one
// when it passes the checks of a restore of the running game).
std::vector<save_slot> list_slots(const std::string& home, bool restoring);

// "(empty)", "(cannot be read)", "Autosave", "older saved game", or the
// description.
std::string slot_label(const save_slot& slot);

}  // namespace korvel
