// The browser's display driver: the 320x200 frame in the page's canvas,
// keys from the document, the pointer over the canvas, and the 55 ms tick
// from the browser's clock. The interpreter waits as it does on the
// desktop; each wait hands the thread back to the browser (emscripten's
// asyncify), which is when the page's events arrive, so keys, the pointer
// and sound are handled on the interpreter's own turn, as in the windows.
//
// The canvas holds the frame at its own size and the page scales it by a
// whole number with the pixels kept square; only the pixels that changed
// since the last show_rect are converted to the canvas's colours and sent.
// The settings screen's scale fixes that number (as far as it fits), and
// its full screen is the browser's, on the canvas's stage; the page has one
// renderer, the browser's canvas.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/platform_driver.h"
#include "graphics/screen.h"
#include "platform/frame_changes.h"
#include "platform/key_queue.h"
#include "platform/pointer_button.h"

namespace korvel {

class web_display final : public platform_driver {
public:
    web_display() = default;
    ~web_display() override;
    web_display(const web_display&) = delete;
    web_display& operator=(const web_display&) = delete;

    // 0, or STATUS_DISPLAY with a console line when the page has no canvas.
    int open_display() override;
    int close_display() override;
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
    window_changes changeable() const override;
    bool in_fullscreen() const override;

    // The page's events, called by emscripten while the interpreter waits.
    void take_key(int code) { keys.push(code); }
    void press_button(int code, double css_x, double css_y);
    void release_button() { button.release(); }
    void move_pointer(double css_x, double css_y);

private:
    void load_colours();
    void yield_to_page(double ms);

    bool open = false;
    std::array<uint32_t, PALETTE_SIZE * 8> colours{};  // RGBA as the canvas stores it, byte i shows i mod 32
    frame_plane frame{};  // as written
    frame_plane shown{};  // as the canvas shows it
    std::array<uint32_t, FRAME_WIDTH * FRAME_HEIGHT> pixels{};
    key_queue keys;
    pointer_button button;
    double last_tick = 0;
    double last_yield = 0;
    std::string title_shown;
};

}  // namespace korvel
