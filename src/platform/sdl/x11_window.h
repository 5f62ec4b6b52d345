// What the window tells X window managers and asks of them. Xlib is SDL's,
// loaded by its X11 video driver; without it loaded these do nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvel {

// Sets _NET_WM_NAME (UTF-8) of the X window on the display given (Xlib's
// Display* and Window, as SDL reports them).
void set_x11_utf8_name(void* display, unsigned long window, const std::string& name);

// Whether a window manager runs on the display that puts windows in full
// screen: one that names itself on the root window and lists
// _NET_WM_STATE_FULLSCREEN among what it supports. Without one, SDL's full
// screen only asks and nobody answers. True when Xlib is not loaded.
bool x11_manager_does_fullscreen(void* display);

// Puts pixels into an X window a few rows at a time from a strip of the
// program's own, so no buffer of the window's size is kept here: SDL's
// window surface at scale 8 (2560x1920) holds 19.7 MB, and the X server
// keeps what the window shows anyway. Each distinct row is sent once, to a
// pixmap the server keeps, and copied there to every window row that
// shows it: a frame row is 9 or 10 window rows at scale 8.
class x11_painter {
public:
    // Rows a strip holds: 16 of the widest screens' rows are about 250 KB.
    static constexpr int STRIP_ROWS = 16;

    // False, and nothing kept, unless Xlib is loaded and the window's
    // pixels are 32-bit words 0x00RRGGBB in this machine's byte order.
    bool open(void* display, unsigned long window);
    void close();
    bool is_open() const { return gc != nullptr; }
    ~x11_painter() { close(); }

    // The colour as the window's pixel.
    static uint32_t pixel(uint8_t r, uint8_t g, uint8_t b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | b; }
    // Room for rows x width pixels, row after row, for the next put.
    uint32_t* strip(int width, int rows);
    // Sends the strip's rows to the window from row y down, at column x:
    // row i of the strip fills repeats[i] window rows.
    void put(int x, int y, int width, int rows, const int* repeats);
    void fill_black(int x, int y, int width, int height);
    // Lets the X server show what was put.
    void flush();
    // What the window shows, ARGB8888 words; empty when it cannot be read.
    std::vector<uint32_t> read(int width, int height);

private:
    void* display = nullptr;  // Xlib's Display*
    unsigned long window = 0;
    void* gc = nullptr;  // Xlib's GC
    int depth = 0;
    void* visual = nullptr;  // Xlib's Visual*
    unsigned long pixmap = 0;  // STRIP_ROWS rows of pixmap_width, in the server
    int pixmap_width = 0;
    std::vector<uint32_t> pixels;
};

}  // namespace korvel
