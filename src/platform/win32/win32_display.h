// The Windows platform driver: a Win32 window showing the frame at scale s
// in a 320s x 240s client area from an 8-bit bottom-up DIB section (or
// letterboxed in whatever size the player gives the window), with keyboard
// and mouse input and the 55 ms tick. Window messages, and with
// them keys, the pointer, repaints and the wave-out refills, are handled
// only inside wait_tick, key_ready and read_key, on the interpreter's thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/platform_driver.h"
#include "platform/key_queue.h"
#include "platform/pointer_button.h"
#include "platform/win32/dib_layout.h"
#include "platform/win32/window_border.h"
#include "platform/win32/windows_api.h"
#include "platform/window_place.h"

namespace korvel {

// A critical section held for one scope.
class win32_lock {
public:
    win32_lock() { InitializeCriticalSection(&section); }
    ~win32_lock() { DeleteCriticalSection(&section); }
    win32_lock(const win32_lock&) = delete;
    win32_lock& operator=(const win32_lock&) = delete;

    class hold {
    public:
        explicit hold(win32_lock& lock) : section(lock.section) { EnterCriticalSection(&section); }
        ~hold() { LeaveCriticalSection(&section); }
        hold(const hold&) = delete;
        hold& operator=(const hold&) = delete;

    private:
        CRITICAL_SECTION& section;
    };

private:
    CRITICAL_SECTION section;
};

class win32_display final : public platform_driver {
public:
    win32_display(int scale, bool fullscreen);
    ~win32_display() override;

    // 0, or STATUS_DISPLAY with a console line when the window or its
    // bitmap cannot be made.
    int open_display() override;
    int close_display() override;
    // Opens where the settings say the window was when it last closed, and
    // keeps its place there when it closes (platform/window_place.h); the
    // request's --scale and --fullscreen win over them.
    void remember_place(const window_request& request);
    int show_rect(int x1, int y1, int x2, int y2) override;
    void write_row(int x, int y, int len, const uint8_t* pixels) override;
    int wait_tick() override;
    int key_ready() override;
    int read_key() override;
    int read_button() override;
    void forget_button() override { button.forget(); }
    void set_title(const std::string& title) override;
    void colours_changed() override;
    bool set_scale(int scale) override;
    bool set_fullscreen(bool on) override;
    bool in_fullscreen() const override { return fullscreen; }
    window_changes changeable() const override { return {window != nullptr, window != nullptr}; }

private:
    static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam);
    int fail(const char* what);
    bool make_bitmap(int new_scale);
    void setup_palette();
    void pump_messages();
    bool take_key_message(const MSG& message);
    void queue_key(int code);
    void paint(HDC dc, const window_rect& area);
    void repaint_pending();
    void set_pointer(LPARAM lparam);
    void lay_out();
    window_place starting_place();
    std::optional<window_place> current_place();
    void toggle_fullscreen();
    void apply_fullscreen(bool on);

    int scale;
    int width, height;                   // the bitmap's: the client area at the scale
    bool fullscreen;
    bool remember = false;               // the place comes from and goes to the settings
    window_request request;
    window_place windowed;               // the window's client area while in full screen
    window_border border;                // the windowed frame's
    bool opened = false;
    bool class_registered = false;
    HWND window = nullptr;
    std::string title = "Korvel";
    HBITMAP bitmap = nullptr;
    HPALETTE palette_handle = nullptr;
    uint8_t* bits = nullptr;             // the DIB's pixels, bottom-up
    std::vector<uint8_t> binfo;          // BITMAPINFO: header and 256 colours
    frame_rect view{};                   // where the picture sits in the client area
    window_rect pending{0, 0, 0, 0};     // window pixels waiting for their repaint
    bool repaint_posted = false;
    bool close_asked = false;
    bool timer_period_set = false;
    win32_lock screen_lock;              // guards bits
    win32_lock key_lock;                 // guards keys
    key_queue keys;
    pointer_button button;
    DWORD last_tick = 0;
};

// The window the wave-out device reports finished buffers to; null while
// no display is open.
HWND win32_window();

// Registers the function the window calls with each finished wave buffer
// (MM_WOM_DONE); a null handler drops them.
using wave_done_handler = void (*)(void* context, WAVEHDR* header);
void set_wave_done_handler(wave_done_handler handler, void* context);

}  // namespace korvel
