// The window's name as X window managers read it.
#pragma once

#include <string>

namespace korvel {

// Sets _NET_WM_NAME (UTF-8) of the X window on the display given (Xlib's
// Display* and Window, as SDL reports them). Xlib is SDL's, loaded by its X11
// video driver; without it loaded this does nothing.
void set_x11_utf8_name(void* display, unsigned long window, const std::string& name);

}  // namespace korvel
