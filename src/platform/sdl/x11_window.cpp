/*
 * Draws 32-bit pixels into an X window without a window-sized buffer, and handles the window's
 * name and the full-screen query, all through the Xlib that SDL has loaded. After open, the caller
 * fills the memory from strip, put sends it to a pixmap on the server and copies its rows to the
 * window, and flush pushes the requests out. A non-null gc marks the painter as open; without it
 * the drawing calls do nothing. The display and window are borrowed and must outlive the open
 * painter.
 */
#include "platform/sdl/x11_window.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <vector>

// Last: Xlib's macros (Status, None, Bool ...) would clash with the names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace korvel {

namespace {

struct xlib_calls {
    decltype(&XInternAtom) intern_atom = nullptr;
    decltype(&XChangeProperty) change_property = nullptr;
    decltype(&XFlush) flush = nullptr;
    decltype(&XGetWindowProperty) get_property = nullptr;
    decltype(&XFree) free = nullptr;
    decltype(&XDefaultRootWindow) root_window = nullptr;
    decltype(&XGetWindowAttributes) window_attributes = nullptr;
    decltype(&XCreateGC) create_gc = nullptr;
    decltype(&XFreeGC) free_gc = nullptr;
    decltype(&XCreateImage) create_image = nullptr;
    decltype(&XPutImage) put_image = nullptr;
    decltype(&XGetImage) get_image = nullptr;
    decltype(&XSetForeground) set_foreground = nullptr;
    decltype(&XFillRectangle) fill_rectangle = nullptr;
    decltype(&XCreatePixmap) create_pixmap = nullptr;
    decltype(&XFreePixmap) free_pixmap = nullptr;
    decltype(&XCopyArea) copy_area = nullptr;
};

// Looked up once: the library, once SDL has loaded it, stays for the process.
xlib_calls find_xlib() {
    xlib_calls calls;
    // RTLD_NOLOAD only finds a library already in the process. As xlib() keeps the result, its
    // first call must come after SDL's X11 driver has loaded Xlib, or the pointers stay null for
    // good.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!xlib) return calls;
    calls.intern_atom = reinterpret_cast<decltype(&XInternAtom)>(dlsym(xlib, "XInternAtom"));
    calls.change_property = reinterpret_cast<decltype(&XChangeProperty)>(dlsym(xlib, "XChangeProperty"));
    calls.flush = reinterpret_cast<decltype(&XFlush)>(dlsym(xlib, "XFlush"));
    calls.get_property = reinterpret_cast<decltype(&XGetWindowProperty)>(dlsym(xlib, "XGetWindowProperty"));
    calls.free = reinterpret_cast<decltype(&XFree)>(dlsym(xlib, "XFree"));
    calls.root_window = reinterpret_cast<decltype(&XDefaultRootWindow)>(dlsym(xlib, "XDefaultRootWindow"));
    calls.window_attributes = reinterpret_cast<decltype(&XGetWindowAttributes)>(dlsym(xlib, "XGetWindowAttributes"));
    calls.create_gc = reinterpret_cast<decltype(&XCreateGC)>(dlsym(xlib, "XCreateGC"));
    calls.free_gc = reinterpret_cast<decltype(&XFreeGC)>(dlsym(xlib, "XFreeGC"));
    calls.create_image = reinterpret_cast<decltype(&XCreateImage)>(dlsym(xlib, "XCreateImage"));
    calls.put_image = reinterpret_cast<decltype(&XPutImage)>(dlsym(xlib, "XPutImage"));
    calls.get_image = reinterpret_cast<decltype(&XGetImage)>(dlsym(xlib, "XGetImage"));
    calls.set_foreground = reinterpret_cast<decltype(&XSetForeground)>(dlsym(xlib, "XSetForeground"));
    calls.fill_rectangle = reinterpret_cast<decltype(&XFillRectangle)>(dlsym(xlib, "XFillRectangle"));
    calls.create_pixmap = reinterpret_cast<decltype(&XCreatePixmap)>(dlsym(xlib, "XCreatePixmap"));
    calls.free_pixmap = reinterpret_cast<decltype(&XFreePixmap)>(dlsym(xlib, "XFreePixmap"));
    calls.copy_area = reinterpret_cast<decltype(&XCopyArea)>(dlsym(xlib, "XCopyArea"));
    return calls;
}

const xlib_calls& xlib() {
    static const xlib_calls calls = find_xlib();  // per process, as the library is
    return calls;
}

bool painting_calls() {
    const xlib_calls& x = xlib();
    return x.window_attributes && x.create_gc && x.free_gc && x.create_image && x.put_image && x.get_image &&
           x.set_foreground && x.fill_rectangle && x.flush && x.create_pixmap && x.free_pixmap && x.copy_area;
}

// An image of the pixels given, which stay the caller's: destroying the
// image must not free them.
XImage* image_of(Display* x, void* visual, int depth, uint32_t* pixels, int width, int rows) {
    // The 32 is the row padding in bits and the last argument the bytes in a row, so rows must be
    // packed without gaps: width 320 gives 1280 bytes.
    return xlib().create_image(x, static_cast<Visual*>(visual), unsigned(depth), ZPixmap, 0,
                               reinterpret_cast<char*>(pixels), unsigned(width), unsigned(rows), 32,
                               width * int(sizeof(uint32_t)));
}

void destroy_image(XImage* image) {
    // XDestroyImage also frees the data it points to, and these pixels belong to a vector or the
    // stack.
    image->data = nullptr;
    XDestroyImage(image);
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
            // Xlib delivers format 32 items as unsigned longs, 8 bytes each on 64-bit Linux, so
            // reading them as uint32_t would split them. AnyPropertyType also admits window ids,
            // which _NET_SUPPORTING_WM_CHECK holds.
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
    // The 8 is the bits in an item, so the length counts bytes, not characters.
    xlib().change_property(x, Window(window), property, utf8, 8, PropModeReplace,
                         reinterpret_cast<const unsigned char*>(name.data()), int(name.size()));
    xlib().flush(x);
}

// Answers true when the calls needed to ask are missing, and false when no manager announces
// itself or it does not list the state.
bool x11_manager_does_fullscreen(void* display) {
    if (!xlib().intern_atom || !xlib().get_property || !xlib().free || !xlib().root_window) return true;
    Display* x = static_cast<Display*>(display);
    if (root_list(x, "_NET_SUPPORTING_WM_CHECK").empty()) return false;
    const Atom fullscreen = xlib().intern_atom(x, "_NET_WM_STATE_FULLSCREEN", True);
    const std::vector<Atom> supported = root_list(x, "_NET_SUPPORTED");
    return fullscreen != 0 && std::find(supported.begin(), supported.end(), fullscreen) != supported.end();
}

// Succeeds only where 0xRRGGBB words can go to the server unchanged: depth 24, matching colour
// masks and byte order, and 32 bits a pixel. The members that describe the window are set after
// the last check, so a false return leaves the painter closed, with any earlier window's resources
// released.
bool x11_painter::open(void* x_display, unsigned long x_window) {
    close();
    if (!painting_calls()) return false;
    Display* x = static_cast<Display*>(x_display);
    XWindowAttributes attributes{};
    if (!xlib().window_attributes(x, Window(x_window), &attributes) || !attributes.visual) return false;
    const Visual* v = attributes.visual;
    const uint32_t probe = 1;
    const bool little_end = *reinterpret_cast<const uint8_t*>(&probe) == 1;
    if (attributes.depth != 24 || v->red_mask != 0xFF0000 || v->green_mask != 0xFF00 || v->blue_mask != 0xFF ||
        ImageByteOrder(x) != (little_end ? LSBFirst : MSBFirst))
        return false;
    // The server's pixels of depth 24 must be whole words, as ours are.
    uint32_t one = 0;
    // A one-pixel trial image shows how the server stores depth 24, since some formats pack it
    // into three bytes.
    XImage* image = image_of(x, attributes.visual, attributes.depth, &one, 1, 1);
    const bool words = image && image->bits_per_pixel == 32;
    if (image) destroy_image(image);
    if (!words) return false;
    // Copies from the strips' pixmap are always whole: no events to say so.
    XGCValues values{};
    values.graphics_exposures = False;
    gc = xlib().create_gc(x, Window(x_window), GCGraphicsExposures, &values);
    if (!gc) return false;
    display = x_display;
    window = x_window;
    depth = attributes.depth;
    visual = attributes.visual;
    return true;
}

// Frees only what exists, so a second call does nothing more. The X connection must still be open
// here, because both frees are requests to the server.
void x11_painter::close() {
    if (pixmap) xlib().free_pixmap(static_cast<Display*>(display), Pixmap(pixmap));
    pixmap = 0;
    pixmap_width = 0;
    if (gc) xlib().free_gc(static_cast<Display*>(display), static_cast<GC>(gc));
    gc = nullptr;
    display = nullptr;
    window = 0;
    pixels.clear();
    pixels.shrink_to_fit();
}

// The buffer only grows until close, so it can still hold old pixels and the caller must write
// each one it puts. Growing may move it, which makes earlier pointers stale. Rows beyond
// STRIP_ROWS get no room, and put refuses them.
uint32_t* x11_painter::strip(int width, int rows) {
    pixels.resize(std::max(pixels.size(), size_t(std::max(width, 0)) * size_t(std::clamp(rows, 0, STRIP_ROWS))));
    return pixels.data();
}

// The width must be the one the strip was filled with, as it sets where each row starts. With y
// 100 and repeats {3, 2}, row 0 goes to window rows 100 to 102 and row 1 to 103 and 104; a 0 skips
// the row. The pixels are sent once, however often a row is repeated.
void x11_painter::put(int x, int y, int width, int rows, const int* repeats) {
    if (!gc || width < 1 || rows < 1 || rows > STRIP_ROWS || size_t(width) * size_t(rows) > pixels.size()) return;
    Display* x_display = static_cast<Display*>(display);
    // The pixmap is replaced only when it is too narrow. If that fails, the width returns to 0 so
    // that the next put tries again.
    if (width > pixmap_width) {
        if (pixmap) xlib().free_pixmap(x_display, Pixmap(pixmap));
        pixmap = xlib().create_pixmap(x_display, Window(window), unsigned(width), STRIP_ROWS, unsigned(depth));
        pixmap_width = pixmap ? width : 0;
        if (!pixmap) return;
    }
    XImage* image = image_of(x_display, visual, depth, pixels.data(), width, rows);
    if (!image) return;
    // Xlib copies the pixels into its request at once, so the strip is free again.
    xlib().put_image(x_display, Pixmap(pixmap), static_cast<GC>(gc), image, 0, 0, 0, 0, unsigned(width),
                     unsigned(rows));
    destroy_image(image);
    for (int row = 0; row < rows; ++row)
        for (int copy = 0; copy < repeats[row]; ++copy)
            xlib().copy_area(x_display, Pixmap(pixmap), Window(window), static_cast<GC>(gc), 0, row, unsigned(width),
                             1, x, y++);
}

// Leaves black as the foreground of the shared gc, which put can ignore: neither area copies nor
// 24-bit images use it.
void x11_painter::fill_black(int x, int y, int width, int height) {
    if (!gc || width < 1 || height < 1) return;
    Display* x_display = static_cast<Display*>(display);
    xlib().set_foreground(x_display, static_cast<GC>(gc), pixel(0, 0, 0));
    xlib().fill_rectangle(x_display, Window(window), static_cast<GC>(gc), x, y, unsigned(width), unsigned(height));
}

void x11_painter::flush() {
    if (gc) xlib().flush(static_cast<Display*>(display));
}

// Fetches the window's pixels from the server. The result is empty when the painter is closed, the
// fetch fails or the image has another layout.
std::vector<uint32_t> x11_painter::read(int width, int height) {
    std::vector<uint32_t> out;
    if (!gc || width < 1 || height < 1) return out;
    XImage* image = xlib().get_image(static_cast<Display*>(display), Window(window), 0, 0, unsigned(width),
                                     unsigned(height), AllPlanes, ZPixmap);
    if (!image) return out;
    if (image->bits_per_pixel == 32 && image->width == width && image->height == height) {
        out.resize(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y) {
            // Rows are stepped by bytes_per_line, which may include padding. The top byte carries
            // no colour, so it is set to opaque: 0x00112233 becomes 0xFF112233.
            const auto* row = reinterpret_cast<const uint32_t*>(image->data + size_t(y) * size_t(image->bytes_per_line));
            for (int x = 0; x < width; ++x) out[size_t(y) * size_t(width) + size_t(x)] = 0xFF000000u | row[x];
        }
    }
    // Here Xlib allocated the data, so it must be freed with the image, unlike in destroy_image.
    XDestroyImage(image);
    return out;
}

}  // namespace korvel
