#include "platform/sdl/lost_display.h"

#include <dlfcn.h>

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

// Xlib is SDL's, loaded by SDL's X11 video driver; Korvel does not link it.
// Without it (another video driver) there is no X connection to lose.
void end_run_on_lost_display() {
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!xlib) return;
    const auto set_handler = reinterpret_cast<decltype(&XSetIOErrorHandler)>(dlsym(xlib, "XSetIOErrorHandler"));
    if (set_handler) set_handler(display_lost);
}

}  // namespace korvel
