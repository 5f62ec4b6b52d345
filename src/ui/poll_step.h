// The poll step: once per tick of the platform driver, the game clock
// advances and one key goes first to the console, then to whoever has the
// input (the input line, a string entry, the menu, or the controllers and
// ego's steering). The game's cycle runs between poll steps, and the waits
// of a game standing still (a timed message, a string entry, the
// debugger's stop, the screen shake, have.key) run it too.
#pragma once

namespace korvel {

// 0 while the menu has the input (no cycle may run), otherwise 1.
int poll_step();

}  // namespace korvel
