// The game state as one JSON object, for the harness's state files.
#pragma once

#include <string>

namespace korvel {

// The JSON text of the running game (room, score, variables, set flags,
// ego, the animated objects, input mode, game id, texts, console, saves,
// inventory items), ending with a newline.
std::string state_json();

// Writes state_json() to path, whole or not at all; false, with a console
// line and the cause noted for the run's end, on failure.
bool write_state_file(const std::string& path);

}  // namespace korvel
