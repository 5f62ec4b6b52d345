// The console as a running game has it once it has slid away: registered,
// closed, and the keys going to the game.
#pragma once

#include "console/console.h"
#include "console/console_commands.h"
#include "core/game_state.h"

namespace korvel::test {

inline void start_console_closed() {
    register_console_commands();
    state.run_state = 2;  // with no game loaded the console would open again
    hide_console();
}

}  // namespace korvel::test
