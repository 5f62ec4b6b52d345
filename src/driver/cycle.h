// The interpreter cycle: the game's main loop of poll steps, with a cycle
// of the logic scripts and the animated objects whenever one is due.
#pragma once

namespace korvel {

// Runs the loaded game until it quits; STATUS_RESTART when it asked to
// restart, STATUS_RESOURCE when a headless run's logic ran without end.
int run_game();
void run_cycle();

}  // namespace korvel
