#include "platform/sdl/x11_window.h"

#include <dlfcn.h>

#include <algorithm>
#include <vector>

// Last: Xlib's macros (Status, None, Bool ...) would clash with the names above.
#include <X11/Xlib.h>

namespace korvel {

namespace {

struct xlib_calls {
    decltype(&XInternAtom) intern_atom = nullptr;
    decltype(&XChangeProperty) change_property = nullptr;
    decltype(&XFlush) flush = nullptr;
    decltype(&XGetWindowProperty) get_property = nullptr;
    decltype(&XFree) free = nullptr;
    decltype(&XDefaultRootWindow) root_window = nullptr;
};

// Looked up once: the library, once SDL has loaded it, stays for the process.
xlib_calls find_xlib() {
    xlib_calls calls;
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!xlib) return calls;
    calls.intern_atom = reinterpret_cast<decltype(&XInternAtom)>(dlsym(xlib, "XInternAtom"));
    calls.change_property = reinterpret_cast<decltype(&XChangeProperty)>(dlsym(xlib, "XChangeProperty"));
    calls.flush = reinterpret_cast<decltype(&XFlush)>(dlsym(xlib, "XFlush"));
    calls.get_property = reinterpret_cast<decltype(&XGetWindowProperty)>(dlsym(xlib, "XGetWindowProperty"));
    calls.free = reinterpret_cast<decltype(&XFree)>(dlsym(xlib, "XFree"));
    calls.root_window = reinterpret_cast<decltype(&XDefaultRootWindow)>(dlsym(xlib, "XDefaultRootWindow"));
    return calls;
}

const xlib_calls& xlib() {
    static const xlib_calls calls = find_xlib();  // per process, as the library is
    return calls;
}

// The atoms of the root window's property, of type ATOM; empty when it has none.
std::vector<Atom> root_list(Display* x, const char* name) {
    std::vector<Atom> atoms;
    const Atom property = xlib().intern_atom(x, name, True);
    if (property == 0) return atoms;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    if (xlib().get_property(x, xlib().root_window(x), property, 0, 4096, False, AnyPropertyType, &type, &format,
                            &count, &after, &value) == Success && value) {
        if (format == 32) {
            const auto* items = reinterpret_cast<const unsigned long*>(value);
            atoms.assign(items, items + count);
        }
        xlib().free(value);
    }
    return atoms;
}

}  // namespace

void set_x11_utf8_name(void* display, unsigned long window, const std::string& name) {
    if (!xlib().intern_atom || !xlib().change_property || !xlib().flush) return;
    Display* x = static_cast<Display*>(display);
    const Atom property = xlib().intern_atom(x, "_NET_WM_NAME", False);
    const Atom utf8 = xlib().intern_atom(x, "UTF8_STRING", False);
    xlib().change_property(x, Window(window), property, utf8, 8, PropModeReplace,
                         reinterpret_cast<const unsigned char*>(name.data()), int(name.size()));
    xlib().flush(x);
}

bool x11_manager_does_fullscreen(void* display) {
    if (!xlib().intern_atom || !xlib().get_property || !xlib().free || !xlib().root_window) return true;
    Display* x = static_cast<Display*>(display);
    if (root_list(x, "_NET_SUPPORTING_WM_CHECK").empty()) return false;
    const Atom fullscreen = xlib().intern_atom(x, "_NET_WM_STATE_FULLSCREEN", True);
    const std::vector<Atom> supported = root_list(x, "_NET_SUPPORTED");
    return fullscreen != 0 && std::find(supported.begin(), supported.end(), fullscreen) != supported.end();
}

}  // namespace korvel
