// The running game taken into a saved-game record, and a record put back.
#pragma once

#include <string>

#include "savegame/save_format.h"

namespace korvel {

// The running game as the file keeps it.
saved_game capture_saved_game();

// Whether the record fits the running game: its id, its item count, its
// resources in the game's directories and loadable, its views, loops and
// cels there. Loads what the record needs, so the checks see the data; on a
// refusal (false, with the reason) it unloads them again, and the game is
// as it was.
bool prepare_restore(const saved_game& game, std::string& problem);

// The same checks, with every resource they loaded unloaded again: whether
// a restore of the record would be taken, the game unchanged.
bool check_restore(const saved_game& game, std::string& problem);

// Puts a prepared record into the running game: the sound stops, the
// values and resources come back, the objects get their views again, the
// room is painted from the replay records and flag 12 is set.
void apply_saved_game(const saved_game& game);

}  // namespace korvel
