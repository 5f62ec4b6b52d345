// Every test fixture starts as the program does: a fresh context, and the
// per-process parts (the display and sound drivers, the command line, the
// palette, the hooks that connect the layers) as a new process has them.
#pragma once

namespace korvel {

void start_fresh();

}  // namespace korvel
