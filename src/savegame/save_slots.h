// The saved games of the running game as the slot dialog and the state file
// list them: the autosave, slots 0 to SAVE_SLOTS - 1, and the game's saved
// game in the folder all games without an id once shared.
#pragma once

#include <string>
#include <vector>

#include "ui/slot_dialog.h"

namespace korvel {


// The numbered slots, used or not; for restoring, the autosave first and
// the older saved game last, each only when there is one (the older one
// when it passes the checks of a restore of the running game).
std::vector<save_slot> list_slots(const std::string& home, bool restoring);


}  // namespace korvel
