#include "platform/sdl/x11_title.h"

#include <dlfcn.h>

// Last: Xlib's macros (Status, None, Bool ...) would clash with the names above.
#include <X11/Xlib.h>

namespace korvel {

namespace {

struct xlib_calls {
    decltype(&XInternAtom) intern_atom = nullptr;
    decltype(&XChangeProperty) change_property = nullptr;
    decltype(&XFlush) flush = nullptr;
};

// Looked up once: the library, once SDL has loaded it, stays for the process.
xlib_calls find_xlib() {
    xlib_calls calls;
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!xlib) return calls;
    calls.intern_atom = reinterpret_cast<decltype(&XInternAtom)>(dlsym(xlib, "XInternAtom"));
    calls.change_property = reinterpret_cast<decltype(&XChangeProperty)>(dlsym(xlib, "XChangeProperty"));
    calls.flush = reinterpret_cast<decltype(&XFlush)>(dlsym(xlib, "XFlush"));
    return calls;
}

}  // namespace

void set_x11_utf8_name(void* display, unsigned long window, const std::string& name) {
    static const xlib_calls xlib = find_xlib();  // per process, as the library is
    if (!xlib.intern_atom || !xlib.change_property || !xlib.flush) return;
    Display* x = static_cast<Display*>(display);
    const Atom property = xlib.intern_atom(x, "_NET_WM_NAME", False), utf8 = xlib.intern_atom(x, "UTF8_STRING", False);
    xlib.change_property(x, Window(window), property, utf8, 8, PropModeReplace,
                         reinterpret_cast<const unsigned char*>(name.data()), int(name.size()));
    xlib.flush(x);
}

}  // namespace korvel
