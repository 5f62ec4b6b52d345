#include "platform/sdl/lost_display.h"

#include <cstdio>
#include <cstdlib>

#include "core/failure.h"
#include "core/status.h"

// Last: Xlib's macros (Status, None, Bool ...) would clash with the names above.
#include <X11/Xlib.h>

namespace korvel {

namespace {

// Nothing may touch the display any more, so no shut-down runs; and Xlib
// must not get its call back, so this is the one end of a run that cannot
// unwind to the program's top.
[[noreturn]] int display_lost(Display*) {
    note_failure("the connection to the display was lost");
    report_failure(STATUS_DISPLAY);
    std::fflush(nullptr);
    std::_Exit(STATUS_DISPLAY);
}

}  // namespace

void end_run_on_lost_display() { XSetIOErrorHandler(display_lost); }

}  // namespace korvel
