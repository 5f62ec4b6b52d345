#include "platform/sdl/sdl_display.h"

#include <algorithm>

#include "console/console.h"
#include "core/failure.h"
#include "core/run_end.h"
#include "core/status.h"
#include "core/ticks.h"
#include "graphics/screen.h"
#include "graphics/screenshot.h"
#include "input/keys.h"
#include "input/pointer.h"
#include "platform/platform.h"
#include "platform/sdl/geometry.h"
#include "platform/sdl/lost_display.h"
#include "platform/sdl/sdl_keys.h"
#include "sound/sound.h"

namespace korvel {

sdl_display::sdl_display(int scale, bool fullscreen)
    : scale(scale), width(window_width(scale)), height(window_height(scale)),
      fullscreen(fullscreen) {}

sdl_display::~sdl_display() { close_display(); }

int sdl_display::fail(const char* call) {
    console_print("sdl: open_display(): %s failed: %s\n", call, SDL_GetError());
    // Without a display the run cannot go on.
    note_failure(std::string("the display cannot be opened: ") + call + " failed: " + SDL_GetError());
    close_display();
    return STATUS_DISPLAY;
}

int sdl_display::open_display() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("SDL_InitSubSystem");
    video_started = true;
    end_run_on_lost_display();
    const uint32_t flags = fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    window.reset(SDL_CreateWindow("Korvel ", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  width, height, flags));
    if (!window) return fail("SDL_CreateWindow");
    renderer.reset(SDL_CreateRenderer(window.get(), -1, 0));
    if (!renderer) return fail("SDL_CreateRenderer");
    // Full screen letterboxes the picture and keeps its shape.
    SDL_RenderSetLogicalSize(renderer.get(), width, height);
    texture.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_STREAMING, width, height));
    if (!texture) return fail("SDL_CreateTexture");
    load_colours();
    pixels.assign(size_t(width) * size_t(height), colours[0]);
    upload_all();
    present();
    SDL_StartTextInput();
    last_tick = SDL_GetTicks();
    return STATUS_OK;
}

int sdl_display::close_display() {
    texture.reset();
    renderer.reset();
    window.reset();
    pixels.clear();
    if (video_started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_started = false;
    return STATUS_OK;
}

// Byte i shows palette colour i mod 32, so no index can fall outside it.
void sdl_display::load_colours() {
    for (size_t i = 0; i < colours.size(); ++i) {
        const palette_entry& colour = palette[i % palette.size()];
        colours[i] = 0xFF000000u | uint32_t(colour.r * 4) << 16 | uint32_t(colour.g * 4) << 8 |
                     uint32_t(colour.b * 4);
    }
}

void sdl_display::write_row(int x, int y, int len, const uint8_t* source) {
    if (pixels.empty() || y < 0 || y >= FRAME_HEIGHT || x < 0 || x >= FRAME_WIDTH || len < 1)
        return;
    len = std::min(len, FRAME_WIDTH - x);
    const row_span rows = window_rows(y, scale);
    uint32_t* first = &pixels[size_t(rows.first * width + x * scale)];
    for (int i = 0; i < len; ++i) std::fill_n(first + i * scale, scale, colours[source[i]]);
    for (int row = rows.first + 1; row <= rows.last; ++row)
        std::copy_n(first, len * scale, &pixels[size_t(row * width + x * scale)]);
}

int sdl_display::show_rect(int x1, int y1, int x2, int y2) {
    if (!texture) return STATUS_OK;
    x1 = std::clamp(x1, 0, FRAME_WIDTH - 1);
    x2 = std::clamp(x2, 0, FRAME_WIDTH - 1);
    y1 = std::clamp(y1, 0, FRAME_HEIGHT - 1);
    y2 = std::clamp(y2, 0, FRAME_HEIGHT - 1);
    if (x1 > x2 || y1 > y2) return STATUS_OK;
    const int top = window_rows(y1, scale).first;
    const int bottom = window_rows(y2, scale).last;
    const SDL_Rect area{x1 * scale, top, (x2 - x1 + 1) * scale, bottom - top + 1};
    SDL_UpdateTexture(texture.get(), &area, &pixels[size_t(top * width + area.x)],
                      width * int(sizeof(uint32_t)));
    present();
    return STATUS_OK;
}

void sdl_display::upload_all() {
    SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), width * int(sizeof(uint32_t)));
}

void sdl_display::present() {
    SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer.get());
    SDL_RenderCopy(renderer.get(), texture.get(), nullptr, nullptr);
    SDL_RenderPresent(renderer.get());
}

int sdl_display::wait_tick() {
    for (;;) {
        const uint32_t passed = SDL_GetTicks() - last_tick;
        if (passed >= uint32_t(TICK_MS)) break;
        SDL_Delay(uint32_t(TICK_MS) - passed);
    }
    last_tick = SDL_GetTicks();
    count_tick();
    button.tick();
    pump_events();
    service_sound(0);
    return STATUS_OK;
}

int sdl_display::key_ready() {
    pump_events();
    service_sound(0);
    return !keys.empty();
}

int sdl_display::read_key() {
    while (!key_ready()) wait_tick();
    return keys.pop();
}

int sdl_display::read_button() { return button.read(); }

void sdl_display::pump_events() {
    if (!window) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle_event(event);
}

void sdl_display::handle_event(const SDL_Event& event) {
    // SDL sends the text of a keystroke as the event right after its key.
    const bool text_claimed = key_claimed_text;
    key_claimed_text = false;
    switch (event.type) {
    case SDL_QUIT: end_run(STATUS_WINDOW_CLOSED);
    case SDL_KEYDOWN: handle_key(event.key); break;
    case SDL_TEXTINPUT:
        if (!text_claimed) handle_text(event.text.text);
        break;
    case SDL_MOUSEMOTION: set_pointer(event.motion.x, event.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: handle_button(event.button); break;
    case SDL_WINDOWEVENT:
        // The window system may have dropped what was shown.
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            upload_all();
            present();
        }
        break;
    default: break;
    }
}

void sdl_display::handle_key(const SDL_KeyboardEvent& key) {
    if (key.keysym.sym == SDLK_PRINTSCREEN) {
        if (!key.repeat) take_screenshot(scale);
        return;
    }
    const key_result result =
        translate_key(key.keysym.sym, key.keysym.mod, key.repeat != 0, SDL_IsTextInputActive());
    key_claimed_text = result.claimed;
    if (result.toggle_fullscreen) toggle_fullscreen();
    if (result.code) keys.push(result.code);
}

void sdl_display::handle_text(const char* text) {
    for (const int code : text_keys(text)) keys.push(code);
}

void sdl_display::handle_button(const SDL_MouseButtonEvent& event) {
    if (event.button != SDL_BUTTON_LEFT && event.button != SDL_BUTTON_RIGHT) return;
    if (event.type == SDL_MOUSEBUTTONUP) {
        button.release();
        return;
    }
    button.press();
    set_pointer(event.x, event.y);
    keys.push(event.button == SDL_BUTTON_LEFT ? KEY_MOUSE_LEFT : KEY_MOUSE_RIGHT);
}

// SDL reports the pointer in the logical (unletterboxed) size already.
void sdl_display::set_pointer(int px, int py) {
    const frame_point point = window_to_frame(px, py, scale);
    korvel::set_pointer(point.x, point.y);
}

void sdl_display::toggle_fullscreen() {
    fullscreen = !fullscreen;
    SDL_SetWindowFullscreen(window.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

}  // namespace korvel
