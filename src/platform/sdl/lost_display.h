// The end of a run whose X server went away.
#pragma once

namespace korvel {

// Xlib ends the process with exit() when the connection to the X server is
// lost, from inside whichever call noticed; exit() then runs destructors
// that call into the dead connection again, and the program spins there.
// After this call such a run ends at once instead, with the display status
// and its cause on standard error.
void end_run_on_lost_display();

}  // namespace korvel
