// The end of a run decided deep inside it: the player closes the window, a
// headless run reaches its last tick or its script's quit, or a file the
// script asked for cannot be written. The platform driver notices it inside
// a wait, many calls below the program's top; end_run unwinds to the top,
// which shuts down and returns the status to main.
#pragma once

namespace korvel {

struct run_end {
    int status;
};

// Throws run_end with the status.
[[noreturn]] void end_run(int status);

}  // namespace korvel
