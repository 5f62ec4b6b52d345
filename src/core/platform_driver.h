// The platform driver: everything the interpreter gets from the machine it
// runs on goes through it. It shows the frame (the rows written to its back
// buffer, made visible a rectangle at a time), paces the game with the 55 ms
// tick, and delivers the keys and the pointer's buttons (the pointer's
// position it hands to set_pointer, core/pointer.h). One driver is
// installed at start-up, for the process: the SDL window on the desktop,
// the Win32 window on Windows, or the headless harness.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace korvel {

struct platform_driver {
    virtual ~platform_driver() = default;
    virtual int open_display() = 0;
    virtual int close_display() = 0;
    // Makes the frame rectangle (inclusive) visible.
    virtual int show_rect(int x1, int y1, int x2, int y2) = 0;
    // Stores len palette indices at (x..x+len-1, y) in the back buffer.
    virtual void write_row(int x, int y, int len, const uint8_t* pixels) = 0;
    // Waits for the next 55 ms tick, then dispatches pending events. Every
    // driver counts the tick with count_tick (core/ticks.h). A driver that
    // finds the run over here or in key_ready (the window closed, a headless
    // run's last tick) ends it with end_run (core/run_end.h).
    virtual int wait_tick() = 0;
    virtual int key_ready() = 0;
    virtual int read_key() = 0;
    // 1 while a pointer button is held, and once after a press that was let
    // go again before this was asked, so a quick click between two polls is
    // seen as well as a press held over several.
    virtual int read_button() = 0;
    // The press read so far has been answered: the button reads as up until
    // it is pressed again. A driver without a pointer has nothing to forget.
    virtual void forget_button() {}
    // The window's title, in UTF-8; a driver without a window ignores it.
    virtual void set_title(const std::string& title) { (void)title; }
    // The palette changed: the driver shows its frame again in the new
    // colours. A driver that reads the palette as it writes (the headless
    // shot) has nothing to do.
    virtual void colours_changed() {}
    // The settings screen's window rows. A driver changes its window at
    // once where it can and returns true; false (a driver without a
    // window, or one that cannot while it runs) leaves it to the next start.
    virtual bool set_scale(int scale) { (void)scale; return false; }
    virtual bool set_fullscreen(bool on) { (void)on; return false; }
    // Which of the two set_scale and set_fullscreen can change now, so the
    // screen says beforehand which wait for the next start.
    struct window_changes {
        bool scale = false;
        bool fullscreen = false;
        // Said on the renderer row when the driver has no choice of
        // renderer; none: the choice takes effect at the next start.
        const char* renderer_note = nullptr;
    };
    virtual window_changes changeable() const { return {}; }
    // Whether the window fills the screen now (Alt+Enter switches it).
    virtual bool in_fullscreen() const { return false; }
};

void install_platform_driver(std::unique_ptr<platform_driver> driver);
// The installed driver; std::logic_error when there is none.
platform_driver& platform();
bool platform_installed();

}  // namespace korvel
