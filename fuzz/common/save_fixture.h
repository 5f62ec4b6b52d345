// The small game that the saved-game target restores into and the seed
// generator saves from: logic 1 sets it up with a room, numbers, a string,
// items, two objects on two views and a picture with an added view.
#pragma once

namespace korvel::fuzz {

// Writes the game's folder the first time, then detects and loads it
// afresh and runs its set-up logic; false when it cannot be loaded.
bool start_save_game();

}  // namespace korvel::fuzz
