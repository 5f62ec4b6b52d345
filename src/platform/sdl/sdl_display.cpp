#include "platform/sdl/sdl_display.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/failure.h"
#include "core/log.h"
#include "core/pointer.h"
#include "core/run_end.h"
#include "core/status.h"
#include "core/ticks.h"
#include "input/keys.h"
#include "platform/own_keys.h"
#include "platform/platform.h"
#include "platform/screenshot.h"
#include "platform/sdl/lost_display.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/x11_window.h"
#include "sound/sound.h"

#include <SDL_syswm.h>

namespace korvel {

namespace {

constexpr int TEXTURE_PITCH = FRAME_WIDTH * int(sizeof(uint32_t));

// Without a graphics device node there is no graphics card to draw with,
// and loading the GL libraries only to find a software rasteriser costs
// tens of megabytes and milliseconds.
bool graphics_device_present() {
#ifdef __linux__
    std::error_code error;
    return std::filesystem::exists("/dev/dri", error) || std::filesystem::exists("/dev/nvidia0", error);
#else
    return true;
#endif
}

// The GL renderer's own name ("llvmpipe (LLVM 15.0.6, 256 bits)" and the
// like); "" when the renderer is not a GL one.
std::string gl_renderer_name(const SDL_RendererInfo& info) {
    if (std::strncmp(info.name, "opengl", 6) != 0) return "";
    using get_string = const unsigned char*(SDLCALL*)(unsigned);
    const auto gl_get_string = reinterpret_cast<get_string>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned GL_RENDERER_NAME = 0x1F01;
    const unsigned char* name = gl_get_string ? gl_get_string(GL_RENDERER_NAME) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

bool draws_on_graphics_card(const SDL_RendererInfo& info, const std::string& gl_name) {
    return (info.flags & SDL_RENDERER_ACCELERATED) && std::strcmp(info.name, "software") != 0 &&
           !software_rasteriser(gl_name);
}

// When no window system answers, SDL falls back to drivers that show
// nothing, and the game would run in a window nobody can see. Those are for
// whoever names them in SDL_VIDEODRIVER; otherwise SDL tries the others.
bool invisible_driver(const char* name) { return std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0; }

std::string visible_drivers() {
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (!name || invisible_driver(name)) continue;
        list += (list.empty() ? "" : ",") + std::string(name);
    }
    return list;
}

std::string no_window_system() {
    const char* display = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    std::string where;
    if (display && *display) where += std::string("DISPLAY=") + display;
    if (wayland && *wayland) where += std::string(where.empty() ? "" : ", ") + "WAYLAND_DISPLAY=" + wayland;
    if (where.empty()) where = "DISPLAY is not set";
    return "no X server or Wayland compositor answers (" + where + ")";
}

}  // namespace

sdl_display::sdl_display(int scale, bool fullscreen, renderer_choice renderer)
    : scale(scale), fullscreen(fullscreen), choice(renderer) {}

sdl_display::~sdl_display() { close_display(); }

int sdl_display::fail(const char* call) { return fail_because(std::string(call) + " failed: " + SDL_GetError()); }

int sdl_display::fail_because(const std::string& cause) {
    console_print("sdl: open_display(): %s\n", cause.c_str());
    // Without a display the run cannot go on.
    note_failure("the display cannot be opened: " + cause);
    close_display();
    return STATUS_DISPLAY;
}

void sdl_display::set_title(const std::string& text) {
    if (text == title) return;
    title = text;
    if (!window) return;
    SDL_SetWindowTitle(window.get(), title.c_str());
    set_utf8_title();
}

// SDL converts the title for X through the C library's locale, which Korvel
// leaves at "C": a title beyond ASCII (the dash, a game's accented name)
// would not reach the window manager. The UTF-8 name it reads is set here.
void sdl_display::set_utf8_title() {
#ifdef SDL_VIDEO_DRIVER_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window.get(), &info) || info.subsystem != SDL_SYSWM_X11) return;
    set_x11_utf8_name(info.info.x11.display, info.info.x11.window, title);
#endif
}

int sdl_display::open_display() {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool choose = !asked || !*asked;
    if (choose) SDL_SetHint(SDL_HINT_VIDEODRIVER, visible_drivers().c_str());
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (choose) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (started != 0) return choose ? fail_because(no_window_system()) : fail("SDL_InitSubSystem");
    video_started = true;
    end_run_on_lost_display();
    const window_place place = starting_place();
    // Hidden until it has its place, so it never shows at a size it is not kept at.
    window.reset(SDL_CreateWindow(title.c_str(), place.x.value_or(SDL_WINDOWPOS_UNDEFINED),
                                  place.y.value_or(SDL_WINDOWPOS_UNDEFINED), place.w, place.h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN));
    if (!window) return fail("SDL_CreateWindow");
    set_utf8_title();
    SDL_SetWindowMinimumSize(window.get(), window_width(1), window_height(1));
    windowed = place;
    windowed.fullscreen = fullscreen = false;
    if (place.fullscreen) apply_fullscreen(true);
    SDL_ShowWindow(window.get());
    load_colours();
    // Said once the window can show it: a console line refreshes the screen.
    std::string said;
    const bool try_card = choice == renderer_choice::accelerated ||
                          (choice == renderer_choice::automatic && graphics_device_present());
    if (!(try_card && open_renderer(said)) && !open_surface(said)) {
        // A window surface of an unusual pixel format: SDL's own software
        // renderer converts for it.
        renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
        if (!renderer) return fail("SDL_CreateRenderer");
        said += "sdl: the window is drawn by SDL's software renderer\n";
    }
    if (renderer) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        texture.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                        FRAME_WIDTH, FRAME_HEIGHT));
        if (!texture) return fail("SDL_CreateTexture");
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);
        texels.assign(frame.size(), colours[0]);
    }
    ready = true;
    shown = frame;  // rows written before the window could show them
    lay_out();
    redraw_all();
    SDL_StartTextInput();
    last_tick = SDL_GetTicks() - uint32_t(TICK_MS);
    console_print("%s", said.c_str());
    return STATUS_OK;
}

bool sdl_display::open_renderer(std::string& said) {
    renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED));
    if (!renderer) {
        said += std::string("sdl: no accelerated renderer (") + SDL_GetError() + "); drawing in software\n";
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer.get(), &info);
    const std::string gl_name = gl_renderer_name(info);
    const std::string named = gl_name.empty() ? std::string(info.name) : std::string(info.name) + ", " + gl_name;
    if (choice == renderer_choice::automatic && !draws_on_graphics_card(info, gl_name)) {
        said += "sdl: the " + named + " renderer draws without a graphics card; drawing in software\n";
        renderer.reset();
        return false;
    }
    said += "sdl: the window is drawn by the " + named + " renderer\n";
    on_graphics_card = (info.flags & SDL_RENDERER_ACCELERATED) && std::strcmp(info.name, "software") != 0;
    return true;
}

bool sdl_display::open_surface(std::string& said) {
    if (open_painter()) {
        said += "sdl: the window is drawn in software\n";
        return true;
    }
    // SDL would otherwise try a GL context to decide how to back the surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    surface = SDL_GetWindowSurface(window.get());
    if (!surface || surface->format->BytesPerPixel != 4) {
        surface = nullptr;
        return false;
    }
    said += "sdl: the window is drawn in software\n";
    return true;
}

// On X the frame goes to the window a strip at a time, rather than through
// a window surface SDL keeps at the window's size.
bool sdl_display::open_painter() {
#ifdef SDL_VIDEO_DRIVER_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window.get(), &info) && info.subsystem == SDL_SYSWM_X11)
        return painter.open(info.info.x11.display, info.info.x11.window);
#endif
    return false;
}

void sdl_display::remember_place(const window_request& asked) {
    remember = true;
    request = asked;
}

window_place sdl_display::starting_place() {
    if (!remember) return {window_width(scale), window_height(scale), std::nullopt, std::nullopt, fullscreen};
    std::vector<screen_area> screens;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(i, &bounds) == 0) screens.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
    }
    window_request asked = request;
    asked.scale = scale;
    asked.fullscreen_given = asked.fullscreen_given || fullscreen;
    return choose_window_place(read_remembered_window(), asked, screens);
}

// A window manager that decorates windows places a new one by its frame's
// top left corner, while SDL reports where the window's inside is: the
// place kept is the frame's, or the window would open a title bar lower
// at each start. Without a frame the two are the same.
window_place sdl_display::current_place() {
    window_place place;
    int x = 0, y = 0, top = 0, left = 0;
    SDL_GetWindowSize(window.get(), &place.w, &place.h);
    SDL_GetWindowPosition(window.get(), &x, &y);
    if (SDL_GetWindowBordersSize(window.get(), &top, &left, nullptr, nullptr) != 0) top = left = 0;
    place.x = x - left;
    place.y = y - top;
    return place;
}

int sdl_display::close_display() {
    if (remember && ready) {
        // A move or resize just before the end still counts: SDL learns
        // the window's geometry from the events it reads.
        SDL_PumpEvents();
        window_place last = fullscreen ? windowed : current_place();
        last.fullscreen = fullscreen;
        remember_window(last);
    }
    ready = false;
    on_graphics_card = false;
    texture.reset();
    renderer.reset();
    surface = nullptr;
    painter.close();
    window.reset();
    texels.clear();
    area = {};
    window_w = window_h = 0;
    if (video_started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_started = false;
    // A video start that failed half-way leaves SDL's D-Bus connection
    // open; with nothing else of SDL running, it is closed here.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    return STATUS_OK;
}

// Byte i shows palette colour i mod 32, so no index can fall outside it.
void sdl_display::load_colours() {
    for (size_t i = 0; i < colours.size(); ++i) {
        const rgb8 colour = to_rgb8(palette[i % palette.size()]);
        colours[i] = 0xFF000000u | uint32_t(colour.r) << 16 | uint32_t(colour.g) << 8 | uint32_t(colour.b);
    }
}

// Follows the window's size: where the frame goes and which frame pixel
// each of its window pixels shows.
void sdl_display::lay_out() {
    window_w = window_h = 0;
    if (renderer) {
        SDL_GetRendererOutputSize(renderer.get(), &window_w, &window_h);
    } else if (painter.is_open()) {
        SDL_GetWindowSize(window.get(), &window_w, &window_h);
        for (size_t i = 0; i < colours.size(); ++i)
            surface_colours[i] = x11_painter::pixel(uint8_t(colours[i] >> 16), uint8_t(colours[i] >> 8),
                                                    uint8_t(colours[i]));
    } else {
        surface = SDL_GetWindowSurface(window.get());
        if (surface && surface->format->BytesPerPixel != 4) surface = nullptr;
        if (surface) {
            window_w = surface->w;
            window_h = surface->h;
            for (size_t i = 0; i < colours.size(); ++i)
                surface_colours[i] = SDL_MapRGB(surface->format, uint8_t(colours[i] >> 16), uint8_t(colours[i] >> 8),
                                                uint8_t(colours[i]));
        }
    }
    area = fit_frame(window_w, window_h);
    source_column.resize(size_t(area.w));
    for (int x = 0; x < area.w; ++x) source_column[size_t(x)] = x * FRAME_WIDTH / area.w;
    source_row.resize(size_t(area.h));
    for (int y = 0; y < area.h; ++y) source_row[size_t(y)] = y * FRAME_HEIGHT / area.h;
}

void sdl_display::write_row(int x, int y, int len, const uint8_t* source) {
    if (y < 0 || y >= FRAME_HEIGHT || x < 0 || x >= FRAME_WIDTH || len < 1) return;
    len = std::min(len, FRAME_WIDTH - x);
    std::copy_n(source, len, &frame[size_t(y * FRAME_WIDTH + x)]);
}

// Only the pixels that differ from what is shown are drawn; a refresh that
// changed nothing (ego standing still is redrawn every cycle) draws nothing.
int sdl_display::show_rect(int x1, int y1, int x2, int y2) {
    // The console may report while the window is still being made.
    if (!ready) return STATUS_OK;
    const box changed = take_changes(frame, shown, x1, y1, x2, y2);
    if (!changed.empty()) draw_box(changed);
    return STATUS_OK;
}

void sdl_display::draw_box(const box& changed) {
    if (renderer) {
        for (int y = changed.y1; y <= changed.y2; ++y)
            for (int x = changed.x1; x <= changed.x2; ++x) {
                const size_t at = size_t(y * FRAME_WIDTH + x);
                texels[at] = colours[shown[at]];
            }
        const SDL_Rect rect{changed.x1, changed.y1, changed.x2 - changed.x1 + 1, changed.y2 - changed.y1 + 1};
        SDL_UpdateTexture(texture.get(), &rect, &texels[size_t(changed.y1 * FRAME_WIDTH + changed.x1)],
                          TEXTURE_PITCH);
        render_frame();
        SDL_RenderPresent(renderer.get());
        ++presents;
        return;
    }
    if (painter.is_open()) {
        if (area.w == 0) return;
        paint(changed);
        painter.flush();
        ++presents;
        return;
    }
    if (!surface || area.w == 0) return;
    const box pixels = area_pixels(changed);
    if (pixels.empty()) return;
    draw_into_surface(pixels);
    const SDL_Rect rect{area.x + pixels.x1, area.y + pixels.y1, pixels.x2 - pixels.x1 + 1, pixels.y2 - pixels.y1 + 1};
    SDL_UpdateWindowSurfaceRects(window.get(), &rect, 1);
    ++presents;
}

// The window pixels of the frame's area that show the frame pixels of the
// box; empty when none does.
sdl_display::box sdl_display::area_pixels(const box& changed) const {
    const int left = frame_span(changed.x1, FRAME_WIDTH, area.w).first;
    const int right = frame_span(changed.x2, FRAME_WIDTH, area.w).last;
    const int top = frame_span(changed.y1, FRAME_HEIGHT, area.h).first;
    const int bottom = frame_span(changed.y2, FRAME_HEIGHT, area.h).last;
    if (right < left || bottom < top) return {};
    return {left, top, right, bottom};
}

// Scales the frame into those window pixels of the surface: each window
// row is converted once, or copied from the one above when it shows the
// same frame row.
void sdl_display::draw_into_surface(const box& pixels) {
    const int left = pixels.x1, right = pixels.x2, top = pixels.y1, bottom = pixels.y2;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    auto* rows = static_cast<uint8_t*>(surface->pixels);
    const uint32_t* above = nullptr;
    for (int y = top; y <= bottom; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(rows + size_t(area.y + y) * size_t(surface->pitch)) + area.x + left;
        scale_row(y, left, right, out, above);
        above = out;
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

// Window row y of the frame's area, columns left..right, into out; a row
// that shows the same frame row as the one above, at above, is a copy of it.
void sdl_display::scale_row(int y, int left, int right, uint32_t* out, const uint32_t* above) const {
    if (above && source_row[size_t(y)] == source_row[size_t(y - 1)]) {
        std::copy(above, above + (right - left + 1), out);
        return;
    }
    const uint8_t* in = &shown[size_t(source_row[size_t(y)] * FRAME_WIDTH)];
    for (int x = left; x <= right; ++x) out[x - left] = surface_colours[in[source_column[size_t(x)]]];
}

// The same scaling into the painter's strips: each window row that shows
// another frame row than the one above it, with how many rows show it.
void sdl_display::paint(const box& changed) {
    const box pixels = area_pixels(changed);
    if (pixels.empty()) return;
    const int width = pixels.x2 - pixels.x1 + 1;
    for (int y = pixels.y1; y <= pixels.y2;) {
        const int first = y;
        std::array<int, x11_painter::STRIP_ROWS> repeats{};
        uint32_t* strip = painter.strip(width, x11_painter::STRIP_ROWS);
        int rows = 0;
        for (; rows < x11_painter::STRIP_ROWS && y <= pixels.y2; ++rows) {
            scale_row(y, pixels.x1, pixels.x2, strip + size_t(rows) * size_t(width), nullptr);
            do {
                ++repeats[size_t(rows)];
                ++y;
            } while (y <= pixels.y2 && source_row[size_t(y)] == source_row[size_t(y - 1)]);
        }
        painter.put(area.x + pixels.x1, area.y + first, width, rows, repeats.data());
    }
}

// Each frame row is stretched over its own window rows, so the renderer
// gives every row exactly the window rows the software path gives it (one
// stretched copy would sample some rows a window row early). A graphics
// card takes the 200 strips in one call; SDL's software renderer copies
// them one by one, as its triangles do not sample a texture exactly.
void sdl_display::render_frame() {
    if (area != frame_rect{0, 0, window_w, window_h}) {
        SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer.get());
    }
    strips.clear();
    strip_corners.clear();
    const SDL_Color white{255, 255, 255, 255};
    const float left = float(area.x), right = float(area.x + area.w);
    for (int y = 0; y < FRAME_HEIGHT; ++y) {
        const pixel_span rows = frame_span(y, FRAME_HEIGHT, area.h);
        if (rows.last < rows.first) continue;
        if (!on_graphics_card) {
            const SDL_Rect from{0, y, FRAME_WIDTH, 1};
            const SDL_Rect to{area.x, area.y + rows.first, area.w, rows.last - rows.first + 1};
            SDL_RenderCopy(renderer.get(), texture.get(), &from, &to);
            continue;
        }
        const float top = float(area.y + rows.first), bottom = float(area.y + rows.last + 1);
        const float v1 = float(y) / FRAME_HEIGHT, v2 = float(y + 1) / FRAME_HEIGHT;
        const int first = int(strips.size());
        strips.push_back({{left, top}, white, {0, v1}});
        strips.push_back({{right, top}, white, {1, v1}});
        strips.push_back({{right, bottom}, white, {1, v2}});
        strips.push_back({{left, bottom}, white, {0, v2}});
        for (const int corner : {0, 1, 2, 0, 2, 3}) strip_corners.push_back(first + corner);
    }
    if (!strips.empty())
        SDL_RenderGeometry(renderer.get(), texture.get(), strips.data(), int(strips.size()), strip_corners.data(),
                           int(strip_corners.size()));
}

// The whole window again: after it opened or changed size.
void sdl_display::redraw_all() {
    if (renderer) {
        std::transform(shown.begin(), shown.end(), texels.begin(), [&](uint8_t c) { return colours[c]; });
        SDL_UpdateTexture(texture.get(), nullptr, texels.data(), TEXTURE_PITCH);
        render_frame();
        SDL_RenderPresent(renderer.get());
    } else if (painter.is_open()) {
        // The bands beside or below the frame, then the frame.
        painter.fill_black(0, 0, window_w, area.y);
        painter.fill_black(0, area.y + area.h, window_w, window_h - area.y - area.h);
        painter.fill_black(0, area.y, area.x, area.h);
        painter.fill_black(area.x + area.w, area.y, window_w - area.x - area.w, area.h);
        if (area.w > 0) paint({0, 0, FRAME_WIDTH - 1, FRAME_HEIGHT - 1});
        painter.flush();
    } else if (surface) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        if (area.w > 0) draw_into_surface(area_pixels({0, 0, FRAME_WIDTH - 1, FRAME_HEIGHT - 1}));
        SDL_UpdateWindowSurface(window.get());
    }
    ++presents;
}

std::vector<uint32_t> sdl_display::read_window(int& width, int& height) {
    width = window_w;
    height = window_h;
    std::vector<uint32_t> out(size_t(width) * size_t(height));
    if (out.empty()) return out;
    const int pitch = width * int(sizeof(uint32_t));
    if (renderer) {
        // What a present shows is gone once it is presented: draw it again.
        render_frame();
        if (SDL_RenderReadPixels(renderer.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), pitch) != 0)
            out.clear();
        SDL_RenderPresent(renderer.get());
    } else if (painter.is_open()) {
        out = painter.read(width, height);
    } else if (!surface || SDL_ConvertPixels(width, height, surface->format->format, surface->pixels,
                                             surface->pitch, SDL_PIXELFORMAT_ARGB8888, out.data(), pitch) != 0) {
        out.clear();
    }
    return out;
}

int sdl_display::wait_tick() {
    // Whole milliseconds: a hurried tick lasts 7 ms, not 6.875.
    const uint32_t tick = uint32_t((tick_length_us() + 999) / 1000);
    for (;;) {
        const uint32_t passed = SDL_GetTicks() - last_tick;
        if (passed >= tick) break;
        SDL_Delay(tick - passed);
    }
    last_tick = SDL_GetTicks();
    count_tick();
    button.tick();
    pump_events();
    service_sound(TICK_MS);  // the game time of a tick, which only a hurried device counts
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
    case SDL_KEYUP:
        if (is_fast_forward_release(event.key.keysym.sym)) hold_fast_forward(false);
        break;
    case SDL_TEXTINPUT:
        if (!text_claimed) handle_text(event.text.text);
        break;
    case SDL_MOUSEMOTION: set_pointer(event.motion.x, event.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: handle_button(event.button); break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            hold_fast_forward(false);  // its key may be let go elsewhere
        } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            lay_out();
            redraw_all();
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            // The window system may have dropped what was shown.
            if (renderer) {
                render_frame();
                SDL_RenderPresent(renderer.get());
            } else if (painter.is_open()) {
                redraw_all();  // the window keeps no copy of its own here
            } else if (surface) {
                SDL_UpdateWindowSurface(window.get());
            }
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
    // Fast-forward lasts while its key is down; the others act once.
    if (result.code == KEY_FAST_FORWARD) hold_fast_forward(true);
    else if (result.code && !take_own_key(result.code)) keys.push(result.code);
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

// SDL reports the pointer in window pixels; the frame may sit between bands.
void sdl_display::set_pointer(int px, int py) {
    const frame_point point = window_to_frame(px, py, area);
    korvel::set_pointer(point.x, point.y);
}

void sdl_display::toggle_fullscreen() {
    if (!fullscreen) windowed = current_place();
    apply_fullscreen(!fullscreen);
}

// SDL's desktop full screen asks the window manager. With none there (a
// bare X server, a kiosk), the window covers its screen itself, without
// its border, and goes back to its place after.
void sdl_display::apply_fullscreen(bool on) {
    fullscreen = on;
    if (manager_does_fullscreen()) {
        SDL_SetWindowFullscreen(window.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        return;
    }
    const int screen = std::max(0, SDL_GetWindowDisplayIndex(window.get()));
    SDL_SetWindowBordered(window.get(), on ? SDL_FALSE : SDL_TRUE);
    if (on) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(screen, &bounds) != 0) return;
        SDL_SetWindowPosition(window.get(), bounds.x, bounds.y);
        SDL_SetWindowSize(window.get(), bounds.w, bounds.h);
    } else {
        SDL_SetWindowSize(window.get(), windowed.w, windowed.h);
        SDL_SetWindowPosition(window.get(), windowed.x.value_or(int(SDL_WINDOWPOS_CENTERED_DISPLAY(screen))),
                              windowed.y.value_or(int(SDL_WINDOWPOS_CENTERED_DISPLAY(screen))));
    }
}

bool sdl_display::manager_does_fullscreen() {
#ifdef SDL_VIDEO_DRIVER_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window.get(), &info) && info.subsystem == SDL_SYSWM_X11)
        return x11_manager_does_fullscreen(info.info.x11.display);
#endif
    return true;
}

// lay_out maps the window surface's colours anew.
void sdl_display::colours_changed() {
    load_colours();
    if (!ready) return;
    lay_out();
    redraw_all();
}

// The window takes the scale's size; in full screen, once it leaves it,
// and that is the size remembered for the next start. A full screen of
// Korvel's own is only a window as large as the screen: it keeps that size.
bool sdl_display::set_scale(int new_scale) {
    if (!window) return false;
    scale = new_scale;
    windowed.w = window_width(scale);
    windowed.h = window_height(scale);
    if (!fullscreen || manager_does_fullscreen()) SDL_SetWindowSize(window.get(), windowed.w, windowed.h);
    return true;
}

bool sdl_display::set_fullscreen(bool on) {
    if (!window) return false;
    if (on != fullscreen) toggle_fullscreen();
    return true;
}

}  // namespace korvel
