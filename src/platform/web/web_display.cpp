#include "platform/web/web_display.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <string>

#include "core/failure.h"
#include "core/log.h"
#include "core/options.h"
#include "core/pointer.h"
#include "core/settings.h"
#include "core/status.h"
#include "core/ticks.h"
#include "input/keys.h"
#include "platform/platform.h"
#include "platform/web/web_keys.h"
#include "sound/sound.h"

namespace korvel {

namespace {

constexpr const char* CANVAS = "#canvas";
// A logic that polls for keys without waiting a tick still lets the page
// run this often, so its keys arrive and the tab stays alive.
constexpr double POLL_YIELD_MS = 20;

// The page's canvas takes the frame: an ImageData over the driver's pixels,
// made again when the heap grows (its buffer is then another). A
// desynchronized context is shown without a commit of the page's own frame:
// Chromium spends a third less on the frames of a room's small animation
// (a browser without it ignores the hint).
EM_JS(int, page_open_canvas, (), {
    var canvas = document.getElementById('canvas');
    if (!canvas || !canvas.getContext) return 0;
    canvas.width = 320;
    canvas.height = 200;
    Module.korvelCanvas = canvas.getContext('2d', {alpha: false, desynchronized: true});
    Module.korvelImage = null;
    return 1;
});

EM_JS(void, page_put_pixels, (const uint32_t* pixels, int x, int y, int w, int h), {
    var context = Module.korvelCanvas;
    if (!context) return;
    if (!Module.korvelImage || Module.korvelImage.data.buffer !== HEAPU8.buffer || Module.korvelPixels !== pixels) {
        Module.korvelImage = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, 320 * 200 * 4), 320, 200);
        Module.korvelPixels = pixels;
    }
    context.putImageData(Module.korvelImage, 0, 0, x, y, w, h);
    if (Module.onFrameShown) Module.onFrameShown();
});

// The page's own code (korvel-page.js) sizes the canvas and asks for full
// screen; a scale of 0 is the largest that fits.
EM_JS(void, page_set_scale, (int scale), {
    if (Module.korvelSetScale) Module.korvelSetScale(scale);
});
EM_JS(int, page_can_fullscreen, (), { return Module.korvelSetFullscreen && document.fullscreenEnabled ? 1 : 0; });
EM_JS(void, page_set_fullscreen, (int on), { Module.korvelSetFullscreen(!!on); });
EM_JS(int, page_in_fullscreen, (), { return document.fullscreenElement ? 1 : 0; });

EM_JS(void, page_set_title, (const char* title), { document.title = UTF8ToString(title); });

// The pixel of the frame under a point of the canvas, in CSS pixels.
void frame_point_of(double css_x, double css_y, int& x, int& y) {
    double w = 0, h = 0;
    emscripten_get_element_css_size(CANVAS, &w, &h);
    if (w <= 0 || h <= 0) {
        x = y = 0;
        return;
    }
    x = std::clamp(int(css_x * FRAME_WIDTH / w), 0, FRAME_WIDTH - 1);
    y = std::clamp(int(css_y * FRAME_HEIGHT / h), 0, FRAME_HEIGHT - 1);
}

EM_BOOL on_key(int, const EmscriptenKeyboardEvent* event, void* driver) {
    web_key_event key;
    key.code = event->code;
    key.key = event->key;
    key.ctrl = event->ctrlKey;
    key.alt = event->altKey;
    key.meta = event->metaKey;
    key.repeat = event->repeat;
    const web_key_result result = translate_web_key(key);
    if (result.code) static_cast<web_display*>(driver)->take_key(result.code);
    return result.claimed;
}

EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* event, void* context) {
    auto* driver = static_cast<web_display*>(context);
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        if (event->button != 0 && event->button != 2) return false;
        driver->press_button(event->button == 0 ? KEY_MOUSE_LEFT : KEY_MOUSE_RIGHT, event->targetX, event->targetY);
        return true;
    case EMSCRIPTEN_EVENT_MOUSEUP: driver->release_button(); return false;
    case EMSCRIPTEN_EVENT_MOUSEMOVE: driver->move_pointer(event->targetX, event->targetY); return false;
    default: return false;
    }
}

}  // namespace

web_display::~web_display() { close_display(); }

int web_display::open_display() {
    if (!page_open_canvas()) {
        console_print("web: init_vidmode(): the page has no canvas\n");
        note_failure("the display cannot be opened: the page has no canvas");
        return STATUS_DISPLAY;
    }
    page_set_scale(launch.scale_given || !read_setting("Scale").empty() ? launch.scale : 0);
    load_colours();
    frame.fill(0);
    shown.fill(0);
    pixels.fill(colours[0]);
    page_put_pixels(pixels.data(), 0, 0, FRAME_WIDTH, FRAME_HEIGHT);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, on_key);
    emscripten_set_mousedown_callback(CANVAS, this, true, on_mouse);
    emscripten_set_mousemove_callback(CANVAS, this, true, on_mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, on_mouse);
    open = true;
    last_tick = last_yield = emscripten_get_now();
    return STATUS_OK;
}

int web_display::close_display() {
    if (!open) return STATUS_OK;
    open = false;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, true, nullptr);
    emscripten_set_mousedown_callback(CANVAS, nullptr, true, nullptr);
    emscripten_set_mousemove_callback(CANVAS, nullptr, true, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, true, nullptr);
    return STATUS_OK;
}

// ImageData keeps R, G, B, A in memory order: a little-endian word A B G R.
void web_display::load_colours() {
    for (size_t i = 0; i < colours.size(); ++i) {
        const rgb8 colour = to_rgb8(palette[i % palette.size()]);
        colours[i] = 0xFF000000u | uint32_t(colour.b) << 16 | uint32_t(colour.g) << 8 | uint32_t(colour.r);
    }
}

void web_display::write_row(int x, int y, int len, const uint8_t* source) {
    if (y < 0 || y >= FRAME_HEIGHT || x < 0 || x >= FRAME_WIDTH || len < 1) return;
    len = std::min(len, FRAME_WIDTH - x);
    std::copy_n(source, len, &frame[size_t(y * FRAME_WIDTH + x)]);
}

// Only the rectangle around what changed is converted and sent.
int web_display::show_rect(int x1, int y1, int x2, int y2) {
    if (!open) return STATUS_OK;
    const changed_box changed = take_changes(frame, shown, x1, y1, x2, y2);
    if (changed.empty()) return STATUS_OK;
    for (int y = changed.y1; y <= changed.y2; ++y)
        for (int x = changed.x1; x <= changed.x2; ++x) {
            const size_t at = size_t(y * FRAME_WIDTH + x);
            pixels[at] = colours[shown[at]];
        }
    page_put_pixels(pixels.data(), changed.x1, changed.y1, changed.x2 - changed.x1 + 1, changed.y2 - changed.y1 + 1);
    return STATUS_OK;
}

// The page's events and timers run only while the interpreter sleeps here.
void web_display::yield_to_page(double ms) {
    emscripten_sleep(unsigned(std::max(0.0, ms)));
    last_yield = emscripten_get_now();
}

int web_display::wait_tick() {
    yield_to_page(TICK_MS - (emscripten_get_now() - last_tick));
    last_tick = emscripten_get_now();
    count_tick();
    button.tick();
    service_sound(0);
    return STATUS_OK;
}

int web_display::key_ready() {
    if (emscripten_get_now() - last_yield >= POLL_YIELD_MS) yield_to_page(0);
    service_sound(0);
    return !keys.empty();
}

int web_display::read_key() {
    while (!key_ready()) wait_tick();
    return keys.pop();
}

int web_display::read_button() { return button.read(); }

void web_display::press_button(int code, double css_x, double css_y) {
    button.press();
    move_pointer(css_x, css_y);
    keys.push(code);
}

void web_display::move_pointer(double css_x, double css_y) {
    int x = 0, y = 0;
    frame_point_of(css_x, css_y, x, y);
    set_pointer(x, y);
}

// The game loop sets the title each cycle; the browser is told of a change.
void web_display::set_title(const std::string& title) {
    if (title == title_shown) return;
    title_shown = title;
    page_set_title(title.c_str());
}

void web_display::colours_changed() {
    load_colours();
    if (!open) return;
    std::transform(shown.begin(), shown.end(), pixels.begin(), [&](uint8_t c) { return colours[c]; });
    page_put_pixels(pixels.data(), 0, 0, FRAME_WIDTH, FRAME_HEIGHT);
}

bool web_display::set_scale(int scale) {
    page_set_scale(scale);
    return true;
}

// Called on the player's key, while the browser still counts it as a
// gesture; the page asks again on the next key or click if it refused.
bool web_display::set_fullscreen(bool on) {
    if (!page_can_fullscreen()) return false;
    page_set_fullscreen(on);
    return true;
}

platform_driver::window_changes web_display::changeable() const {
    window_changes changes;
    changes.scale = true;
    changes.fullscreen = page_can_fullscreen();
    changes.renderer_note = "not in the browser";
    return changes;
}

bool web_display::in_fullscreen() const { return page_in_fullscreen(); }

}  // namespace korvel
