// The desktop display driver: an SDL2 window showing the frame at scale s
// in a 320s x 240s client area, with keyboard and mouse input.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/gfx_driver.h"
#include "platform/key_queue.h"
#include "platform/pointer_button.h"

namespace korvel {

class sdl_display final : public gfx_driver {
public:
    sdl_display(int scale, bool fullscreen);
    ~sdl_display() override;

    // 0, or STATUS_DISPLAY with a console line when SDL cannot make the window.
    int open_display() override;
    int close_display() override;
    int show_rect(int x1, int y1, int x2, int y2) override;
    void write_row(int x, int y, int len, const uint8_t* pixels) override;
    int wait_tick() override;
    int key_ready() override;
    int read_key() override;
    int read_button() override;

    // The window-sized back buffer, one ARGB8888 word a pixel.
    const std::vector<uint32_t>& back_buffer() const { return pixels; }

private:
    struct sdl_deleter {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
        void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
        void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    };

    int fail(const char* call);
    void load_colours();
    void upload_all();
    void present();
    void pump_events();
    void handle_event(const SDL_Event& event);
    void handle_key(const SDL_KeyboardEvent& key);
    void handle_text(const char* text);
    void handle_button(const SDL_MouseButtonEvent& event);
    void set_pointer(int px, int py);
    void toggle_fullscreen();

    int scale;
    int width, height;
    bool fullscreen;
    bool video_started = false;
    std::unique_ptr<SDL_Window, sdl_deleter> window;
    std::unique_ptr<SDL_Renderer, sdl_deleter> renderer;
    std::unique_ptr<SDL_Texture, sdl_deleter> texture;
    std::vector<uint32_t> pixels;
    std::array<uint32_t, 256> colours = {};
    key_queue keys;
    pointer_button button;
    uint32_t last_tick = 0;
    bool key_claimed_text = false;  // the last event was a key whose text is dropped
};

}  // namespace korvel
