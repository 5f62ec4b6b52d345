// The desktop platform driver: an SDL2 window showing the frame at scale s
// in a 320s x 240s client area (or letterboxed in whatever size the player
// gives the window), with keyboard and mouse input.
//
// The frame is kept as palette indices at its own size; only what changed
// since the last show_rect is converted and sent, and nothing is drawn
// when nothing changed. Two ways to draw it:
// - software: the changed pixels are scaled straight into the window's
//   own surface and just that rectangle goes to the window system; on X
//   they go to the window a strip of rows at a time instead, so no copy of
//   the window's size is kept (platform/sdl/x11_window.h);
// - a renderer (the graphics card's, or SDL's software one for windows of
//   an unusual pixel format): the changed pixels go to a 320x200 texture,
//   which the renderer scales, each frame row to its own window rows.
#pragma once

#include "platform/sdl/sdl_library.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/platform_driver.h"
#include "graphics/screen.h"
#include "platform/frame_changes.h"
#include "platform/key_queue.h"
#include "platform/pointer_button.h"
#include "platform/renderer_choice.h"
#include "platform/sdl/geometry.h"
#include "platform/sdl/x11_window.h"
#include "platform/window_place.h"

namespace korvel {

class sdl_display final : public platform_driver {
public:
    sdl_display(int scale, bool fullscreen, renderer_choice renderer = renderer_choice::automatic);
    ~sdl_display() override;

    // 0, or STATUS_DISPLAY with a console line when SDL cannot make the window.
    int open_display() override;
    int close_display() override;
    // Opens where the settings say the window was when it last closed, and
    // keeps its place there when it closes (platform/window_place.h); the
    // request's --scale and --fullscreen win over them.
    void remember_place(const window_request& request);
    int show_rect(int x1, int y1, int x2, int y2) override;
    void write_row(int x, int y, int len, const uint8_t* pixels) override;
    // The first tick after the window opens does not wait, so the first
    // frame is drawn and shown at once.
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

    // What the window shows, one ARGB8888 word a pixel, row after row
    // (width x height of the window); empty before open_display.
    std::vector<uint32_t> read_window(int& width, int& height);
    // Whether a renderer draws (true) or the window's surface is written directly.
    bool uses_renderer() const { return renderer != nullptr; }
    // Whether the software path sends strips to an X window (no window surface).
    bool draws_in_strips() const { return painter.is_open(); }
    SDL_Window* sdl_window() const { return window.get(); }
    const frame_rect& frame_area() const { return area; }
    // The number of times something new was shown.
    uint64_t frames_shown() const { return presents; }

private:
    struct sdl_deleter {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
        void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
        void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    };
    using box = changed_box;

    int fail(const char* call);
    int fail_because(const std::string& cause);
    void set_utf8_title();
    bool open_renderer(std::string& said);
    bool open_surface(std::string& said);
    bool open_painter();
    void load_colours();
    void lay_out();
    void redraw_all();
    void draw_box(const box& changed);
    box area_pixels(const box& changed) const;
    void draw_into_surface(const box& pixels);
    void scale_row(int y, int left, int right, uint32_t* out, const uint32_t* above) const;
    void paint(const box& changed);
    void render_frame();
    void pump_events();
    void handle_event(const SDL_Event& event);
    void handle_key(const SDL_KeyboardEvent& key);
    void handle_text(const char* text);
    void handle_button(const SDL_MouseButtonEvent& event);
    void set_pointer(int px, int py);
    void toggle_fullscreen();
    void apply_fullscreen(bool on);
    bool manager_does_fullscreen();
    window_place starting_place();
    window_place current_place();

    int scale;
    bool fullscreen;  // asked for, until the window opens; then whether it is
    bool remember = false;
    window_request request;
    window_place windowed;  // the window's place when it last was not full screen
    renderer_choice choice;
    std::string title = "Korvel";
    bool video_started = false;
    bool ready = false;  // open, with everything it draws with
    bool on_graphics_card = false;  // the renderer is an accelerated one
    std::unique_ptr<SDL_Window, sdl_deleter> window;
    std::unique_ptr<SDL_Renderer, sdl_deleter> renderer;
    std::unique_ptr<SDL_Texture, sdl_deleter> texture;
    SDL_Surface* surface = nullptr;  // the window's own, owned by SDL
    x11_painter painter;  // draws in software on X instead of the surface
    int window_w = 0, window_h = 0;  // in pixels
    frame_rect area;
    std::vector<int> source_column, source_row;  // the frame pixel each window pixel of area shows
    frame_plane frame = {};  // as written
    frame_plane shown = {};  // as on the screen
    std::vector<uint32_t> texels;  // the renderer's frame, converted
    std::vector<SDL_Vertex> strips;  // the renderer's frame rows, four corners each
    std::vector<int> strip_corners;  // two triangles a row
    std::array<uint32_t, 256> colours = {};  // ARGB8888, for the texture and read_window
    std::array<uint32_t, 256> surface_colours = {};  // in the window surface's format
    uint64_t presents = 0;
    key_queue keys;
    pointer_button button;
    uint32_t last_tick = 0;
    bool key_claimed_text = false;  // the last event was a key whose text is dropped
};

}  // namespace korvel
