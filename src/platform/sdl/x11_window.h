// What the window tells X window managers and asks of them. Xlib is SDL's,
// loaded by its X11 video driver; without it loaded these do nothing.
#pragma once

#include <string>

namespace korvel {

// Sets _NET_WM_NAME (UTF-8) of the X window on the display given (Xlib's
// Display* and Window, as SDL reports them).
void set_x11_utf8_name(void* display, unsigned long window, const std::string& name);

// Whether a window manager runs on the display that puts windows in full
// screen: one that names itself on the root window and lists
// _NET_WM_STATE_FULLSCREEN among what it supports. Without one, SDL's full
// screen only asks and nobody answers. True when Xlib is not loaded.
bool x11_manager_does_fullscreen(void* display);

}  // namespace korvel
