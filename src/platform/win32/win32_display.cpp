#include "platform/win32/win32_display.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/failure.h"
#include "core/file_system.h"
#include "core/log.h"
#include "core/pointer.h"
#include "core/run_end.h"
#include "core/status.h"
#include "core/ticks.h"
#include "graphics/screen.h"
#include "input/keys.h"
#include "platform/own_keys.h"
#include "platform/platform.h"
#include "platform/sdl/geometry.h"
#include "platform/win32/win32_keys.h"
#include "sound/sound.h"

namespace korvel {

namespace {

constexpr wchar_t CLASS_NAME[] = L"KorvelWin";
// Asks the window to copy the pending band of the bitmap to the screen.
constexpr UINT MSG_REPAINT = WM_USER + 1;
constexpr DWORD WINDOWED_STYLE = WS_OVERLAPPEDWINDOW;
constexpr DWORD FULLSCREEN_STYLE = WS_POPUP;
// A window at a larger multiple of 320x240 has its picture stretched from this one's.
constexpr int LARGEST_BITMAP_SCALE = 8;

static_assert(sizeof(dib_colour) == sizeof(RGBQUAD));
static_assert(sizeof(logical_colour) == sizeof(PALETTEENTRY));

// Per process: the one window, and the wave-out driver that hears from it
// when a buffer has played.
HWND open_window = nullptr;
wave_done_handler wave_done = nullptr;
void* wave_done_context = nullptr;

bool key_down(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// Frame row y into the bitmap of a scale: each pixel s bytes wide, on every
// window row the frame row covers. A byte past the 32 colours shows its
// colour mod 32.
void draw_row(uint8_t* bits, int scale, int x, int y, int len, const uint8_t* source) {
    const int stride = dib_stride(window_width(scale)), height = window_height(scale);
    const pixel_span rows = window_rows(y, scale);
    uint8_t* first = bits + size_t(dib_row(rows.first, height)) * size_t(stride) + size_t(x * scale);
    for (int i = 0; i < len; ++i) std::memset(first + i * scale, source[i] % PALETTE_SIZE, size_t(scale));
    for (int row = rows.first + 1; row <= rows.last; ++row)
        std::memcpy(bits + size_t(dib_row(row, height)) * size_t(stride) + size_t(x * scale), first,
                    size_t(len * scale));
}

MONITORINFO monitor_of(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor;
}

BOOL CALLBACK add_screen(HMONITOR monitor, HDC, LPRECT, LPARAM screens) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
        const RECT& area = info.rcMonitor;
        reinterpret_cast<std::vector<screen_area>*>(screens)->push_back(
            {area.left, area.top, area.right - area.left, area.bottom - area.top});
    }
    return TRUE;
}

window_rect merged(const window_rect& a, const window_rect& b) {
    if (a.width() <= 0 || a.height() <= 0) return b;
    if (b.width() <= 0 || b.height() <= 0) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

}  // namespace

HWND win32_window() { return open_window; }

void set_wave_done_handler(wave_done_handler handler, void* context) {
    wave_done = handler;
    wave_done_context = context;
}

win32_display::win32_display(int scale, bool fullscreen)
    : scale(scale), width(window_width(scale)), height(window_height(scale)), fullscreen(fullscreen),
      view{0, 0, width, height} {}

win32_display::~win32_display() { close_display(); }

int win32_display::fail(const char* what) {
    const std::string line = std::string("win32: init_vidmode(): ") + what;
    OutputDebugStringA(line.c_str());
    console_print("%s\n", line.c_str());
    note_failure(std::string("the display cannot be opened: ") + what);
    close_display();
    return STATUS_DISPLAY;
}

int win32_display::open_display() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = window_proc;
    window_class.hInstance = instance;
    window_class.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    window_class.lpszClassName = CLASS_NAME;
    if (!RegisterClassExW(&window_class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return fail("can't register class");
    class_registered = true;

    RECT no_client{0, 0, 0, 0};
    AdjustWindowRectEx(&no_client, WINDOWED_STYLE, FALSE, 0);
    border = {-no_client.left, -no_client.top, no_client.right, no_client.bottom};
    const window_place place = starting_place();
    const window_rect outer =
        outer_rect({place.x.value_or(0), place.y.value_or(0), place.x.value_or(0) + place.w,
                    place.y.value_or(0) + place.h},
                   border);
    window = CreateWindowExW(0, CLASS_NAME, wide_text(title).c_str(), WINDOWED_STYLE,
                             place.x ? outer.left : CW_USEDEFAULT, place.y ? outer.top : CW_USEDEFAULT,
                             outer.width(), outer.height(), nullptr, nullptr, instance, nullptr);
    if (!window) return fail("can't create the window");
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    open_window = window;

    setup_palette();

    binfo.assign(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
    auto* info = reinterpret_cast<BITMAPINFO*>(binfo.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = 8;
    info->bmiHeader.biCompression = BI_RGB;
    info->bmiHeader.biClrUsed = PALETTE_SIZE;
    const auto colours = dib_colours(palette);
    std::memcpy(info->bmiColors, colours.data(), sizeof colours);
    if (!make_bitmap(scale)) return fail("CreateDIBSection failed");
    lay_out();

    windowed = place;
    windowed.fullscreen = fullscreen = false;
    if (place.fullscreen) apply_fullscreen(true);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    // Sleep and the clock to the millisecond rather than to the scheduler's
    // 15.6 ms (see wait_tick).
    timer_period_set = timeBeginPeriod(1) == TIMERR_NOERROR;
    last_tick = timeGetTime();
    opened = true;
    return STATUS_OK;
}

// The bitmap at a scale, made anew; the picture the old one held is drawn
// into it again from its frame pixels (frame pixel (x, y) is the first
// byte of its s and the first of its rows). The old one stays when no new
// one can be made.
bool win32_display::make_bitmap(int new_scale) {
    std::vector<uint8_t> made_info = binfo;
    auto* info = reinterpret_cast<BITMAPINFO*>(made_info.data());
    info->bmiHeader.biWidth = window_width(new_scale);
    info->bmiHeader.biHeight = window_height(new_scale);  // positive: bottom-up
    const HDC dc = GetDC(window);
    void* pixels = nullptr;
    const HBITMAP made = CreateDIBSection(dc, info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    ReleaseDC(window, dc);
    if (!made || !pixels) {
        if (made) DeleteObject(made);
        return false;
    }
    auto* fresh = static_cast<uint8_t*>(pixels);
    std::memset(fresh, 0, size_t(dib_stride(window_width(new_scale))) * size_t(window_height(new_scale)));
    win32_lock::hold hold(screen_lock);
    if (bits) {
        uint8_t row[FRAME_WIDTH];
        for (int y = 0; y < FRAME_HEIGHT; ++y) {
            const size_t old_row = size_t(dib_row(window_rows(y, scale).first, height));
            const uint8_t* old = bits + old_row * size_t(dib_stride(width));
            for (int x = 0; x < FRAME_WIDTH; ++x) row[x] = old[x * scale];
            draw_row(fresh, new_scale, 0, y, FRAME_WIDTH, row);
        }
    }
    if (bitmap) DeleteObject(bitmap);
    bitmap = made;
    bits = fresh;
    std::memcpy(binfo.data(), made_info.data(), binfo.size());  // the same size: painting may hold its address
    // A band waiting for its repaint was counted in the old bitmap's pixels.
    pending = {0, 0, 0, 0};
    if (window) InvalidateRect(window, nullptr, FALSE);
    scale = new_scale;
    width = window_width(scale);
    height = window_height(scale);
    return true;
}

void win32_display::remember_place(const window_request& asked) {
    remember = true;
    request = asked;
}

window_place win32_display::starting_place() {
    if (!remember) return {width, height, std::nullopt, std::nullopt, fullscreen};
    std::vector<screen_area> screens;
    EnumDisplayMonitors(nullptr, nullptr, add_screen, reinterpret_cast<LPARAM>(&screens));
    window_request asked = request;
    asked.scale = scale;
    asked.fullscreen_given = asked.fullscreen_given || fullscreen;
    return choose_window_place(read_remembered_window(), asked, screens);
}

// The client area in screen pixels; while minimised or maximised, the one
// it has when restored. None once the window is gone.
std::optional<window_place> win32_display::current_place() {
    RECT outer{};
    if (IsIconic(window) || IsZoomed(window)) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        if (!GetWindowPlacement(window, &placement)) return std::nullopt;
        // The restored place is counted from the work area, which starts
        // after a taskbar on the left or at the top.
        const MONITORINFO monitor = monitor_of(window);
        outer = placement.rcNormalPosition;
        OffsetRect(&outer, monitor.rcWork.left - monitor.rcMonitor.left, monitor.rcWork.top - monitor.rcMonitor.top);
    } else if (!GetWindowRect(window, &outer)) {
        return std::nullopt;
    }
    const window_rect client = client_rect({outer.left, outer.top, outer.right, outer.bottom}, border);
    return window_place{client.width(), client.height(), client.left, client.top, false};
}

int win32_display::close_display() {
    if (remember && opened) {
        // Wine hears of a move or resize made through the X server while
        // it looks for the window's messages.
        MSG message;
        PeekMessageW(&message, window, 0, 0, PM_NOREMOVE);
        std::optional<window_place> last = fullscreen ? windowed : current_place();
        if (last) {
            last->fullscreen = fullscreen;
            remember_window(*last);
        }
    }
    opened = false;
    if (timer_period_set) timeEndPeriod(1);
    timer_period_set = false;
    if (open_window == window) open_window = nullptr;
    if (window) DestroyWindow(window);
    window = nullptr;
    if (bitmap) DeleteObject(bitmap);
    bitmap = nullptr;
    bits = nullptr;
    if (palette_handle) DeleteObject(palette_handle);
    palette_handle = nullptr;
    if (class_registered) UnregisterClassW(CLASS_NAME, GetModuleHandleW(nullptr));
    class_registered = false;
    return STATUS_OK;
}

// Only a display of 256 colours or fewer needs a palette of its own: entry
// i is colour i mod 32, so every byte of the bitmap has its colour.
void win32_display::setup_palette() {
    const HDC dc = GetDC(window);
    const bool paletted = GetDeviceCaps(dc, PLANES) * GetDeviceCaps(dc, BITSPIXEL) <= 8;
    if (paletted) {
        std::vector<uint8_t> storage(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
        auto* logical = reinterpret_cast<LOGPALETTE*>(storage.data());
        logical->palVersion = 0x300;
        logical->palNumEntries = 256;
        const auto colours = logical_colours(palette);
        std::memcpy(logical->palPalEntry, colours.data(), sizeof colours);
        palette_handle = CreatePalette(logical);
        if (palette_handle) {
            SelectPalette(dc, palette_handle, FALSE);
            RealizePalette(dc);
        }
    }
    ReleaseDC(window, dc);
}

void win32_display::write_row(int x, int y, int len, const uint8_t* source) {
    if (!bits || y < 0 || y >= FRAME_HEIGHT || x < 0 || x >= FRAME_WIDTH || len < 1) return;
    win32_lock::hold hold(screen_lock);
    draw_row(bits, scale, x, y, std::min(len, FRAME_WIDTH - x), source);
}

// The repaint waits for the next message dispatch; rectangles shown before
// it are merged into one band, so a cycle costs at most one copy.
int win32_display::show_rect(int x1, int y1, int x2, int y2) {
    if (!window) return STATUS_OK;
    const window_rect area = frame_to_window(x1, y1, x2, y2, scale);
    if (area.width() <= 0 || area.height() <= 0) return STATUS_OK;
    pending = merged(pending, area);
    if (!repaint_posted) repaint_posted = PostMessageW(window, MSG_REPAINT, 0, 0) != 0;
    return STATUS_OK;
}

// Copies a band of the bitmap (window pixels of the picture) to the screen.
// A full-screen picture is stretched whole.
void win32_display::paint(HDC dc, const window_rect& area) {
    if (!bits) return;
    if (palette_handle) {
        SelectPalette(dc, palette_handle, FALSE);
        RealizePalette(dc);
    }
    const auto* info = reinterpret_cast<const BITMAPINFO*>(binfo.data());
    win32_lock::hold hold(screen_lock);
    if (view == frame_rect{0, 0, width, height}) {
        // Bottom-up: the source rectangle is counted from the bitmap's last row.
        StretchDIBits(dc, area.left, area.top, area.width(), area.height(), area.left,
                      height - area.bottom, area.width(), area.height(), bits, info, DIB_RGB_COLORS,
                      SRCCOPY);
        return;
    }
    if (view.w <= 0 || view.h <= 0) return;
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, view.x, view.y, view.w, view.h, 0, 0, width, height, bits, info, DIB_RGB_COLORS, SRCCOPY);
}

void win32_display::repaint_pending() {
    repaint_posted = false;
    const window_rect area = pending;
    pending = {0, 0, 0, 0};
    if (area.width() <= 0 || area.height() <= 0) return;
    const HDC dc = GetDC(window);
    if (!dc) return;
    paint(dc, area);
    ReleaseDC(window, dc);
}

// The tick is measured with timeGetTime, a millisecond count like
// GetTickCount's: GetTickCount moves in steps of the scheduler's period, so
// a wait for 55 ms of it lasts 55 to 70 ms, and the game ran a fifth slow.
int win32_display::wait_tick() {
    const DWORD tick = DWORD((tick_length_us() + 999) / 1000);  // a hurried tick lasts 7 ms
    for (;;) {
        const DWORD passed = timeGetTime() - last_tick;
        if (passed >= tick) break;
        Sleep(tick - passed);
    }
    last_tick = timeGetTime();
    count_tick();
    button.tick();
    pump_messages();
    service_sound(0);
    return STATUS_OK;
}

int win32_display::key_ready() {
    pump_messages();
    service_sound(0);
    win32_lock::hold hold(key_lock);
    return !keys.empty();
}

int win32_display::read_key() {
    while (!key_ready()) wait_tick();
    win32_lock::hold hold(key_lock);
    return keys.pop();
}

int win32_display::read_button() { return button.read(); }

void win32_display::queue_key(int code) {
    win32_lock::hold hold(key_lock);
    keys.push(code);
}

// Key presses are translated before the system sees them: a claimed key
// makes no character message, so Ctrl+C or keypad 8 gives one code.
bool win32_display::take_key_message(const MSG& message) {
    if (message.hwnd != window) return false;
    // Fast-forward ends when its F or the Ctrl is let go.
    if (message.message == WM_KEYUP && (message.wParam == 'F' || message.wParam == VK_CONTROL))
        hold_fast_forward(false);
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
    win32_key_state state;
    state.ctrl = key_down(VK_CONTROL);
    state.left_alt = key_down(VK_LMENU);
    state.right_alt = key_down(VK_RMENU);
    state.held = (message.lParam & (LPARAM(1) << 30)) != 0;
    const win32_key_result result = translate_win32_key(message.message, unsigned(message.wParam), state);
    if (!result.claimed) return false;
    if (result.toggle_fullscreen) toggle_fullscreen();
    if (result.code == KEY_FAST_FORWARD) hold_fast_forward(true);
    else if (result.code && !take_own_key(result.code)) queue_key(result.code);
    return true;
}

// Closing the window ends the run from here, outside the window procedure,
// so the program shuts down the usual way with the closed-window status.
void win32_display::pump_messages() {
    if (!window) return;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (take_key_message(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (close_asked) end_run(STATUS_WINDOW_CLOSED);
}

void win32_display::set_title(const std::string& text) {
    if (text == title) return;
    title = text;
    if (window) SetWindowTextW(window, wide_text(title).c_str());
}

LRESULT CALLBACK win32_display::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* display = reinterpret_cast<win32_display*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!display || display->window != window) return DefWindowProcW(window, message, wparam, lparam);
    return display->handle_message(message, wparam, lparam);
}

LRESULT win32_display::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    // The window is gone (closed by the player, or destroyed by someone
    // else): the run ends with the closed-window status either way.
    case WM_CLOSE:
    case WM_DESTROY: close_asked = true; return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint_info;
        const HDC dc = BeginPaint(window, &paint_info);
        paint(dc, {0, 0, width, height});
        EndPaint(window, &paint_info);
        return 0;
    }
    case WM_SIZE:
        lay_out();
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    // The window is never made smaller than scale 1's.
    case WM_GETMINMAXINFO: {
        if (fullscreen) break;
        auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
        limits->ptMinTrackSize = {window_width(1) + border.left + border.right,
                                  window_height(1) + border.top + border.bottom};
        return 0;
    }
    case WM_CHAR: {
        const win32_key_result result = translate_win32_key(win32_key::CHAR, unsigned(wparam), {});
        if (result.code) queue_key(result.code);
        return 0;
    }
    // The window menu would open on a lone Alt or F10 and take the keys.
    case WM_SYSKEYUP:
        if (wparam == VK_MENU || wparam == VK_F10) return 0;
        break;
    case WM_KILLFOCUS: hold_fast_forward(false); break;  // its key may be let go elsewhere
    case WM_MOUSEMOVE: set_pointer(lparam); return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        button.press();
        set_pointer(lparam);
        queue_key(message == WM_LBUTTONDOWN ? KEY_MOUSE_LEFT : KEY_MOUSE_RIGHT);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: button.release(); return 0;
    case MM_WOM_DONE:
        if (wave_done) wave_done(wave_done_context, reinterpret_cast<WAVEHDR*>(lparam));
        return 0;
    case MSG_REPAINT: repaint_pending(); return 0;
    case WM_QUERYNEWPALETTE:
        if (!palette_handle) break;
        InvalidateRect(window, nullptr, FALSE);
        return TRUE;
    default: break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

void win32_display::set_pointer(LPARAM lparam) {
    const frame_point point = window_to_frame(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam), view);
    korvel::set_pointer(point.x, point.y);
}

// Follows the client area's size: where the picture goes in it, and, when
// that is a whole multiple of 320x240, a bitmap of that scale, so the
// picture is shown pixel for pixel rather than stretched.
void win32_display::lay_out() {
    RECT client{};
    GetClientRect(window, &client);
    view = fit_frame(client.right, client.bottom);
    const int fits = view.w / FRAME_WIDTH;
    if (bits && fits != scale && fits >= 1 && fits <= LARGEST_BITMAP_SCALE && view.w == window_width(fits) &&
        view.h == window_height(fits))
        make_bitmap(fits);
}

void win32_display::toggle_fullscreen() {
    if (!fullscreen)
        if (const auto place = current_place()) windowed = *place;
    apply_fullscreen(!fullscreen);
}

// Full screen covers the monitor the window is on, the picture letterboxed
// with its shape kept; leaving it, the window has its client area again
// where it was (centred on the monitor when the system had placed it).
void win32_display::apply_fullscreen(bool on) {
    fullscreen = on;
    const MONITORINFO monitor = monitor_of(window);
    if (on) {
        const RECT& area = monitor.rcMonitor;
        SetWindowLongPtrW(window, GWL_STYLE, LONG_PTR(FULLSCREEN_STYLE | WS_VISIBLE));
        SetWindowPos(window, HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top,
                     SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
        return;
    }
    const RECT& work = monitor.rcWork;
    const int x = windowed.x.value_or(work.left + (work.right - work.left - windowed.w) / 2);
    const int y = windowed.y.value_or(work.top + (work.bottom - work.top - windowed.h) / 2);
    const window_rect outer = outer_rect({x, y, x + windowed.w, y + windowed.h}, border);
    SetWindowLongPtrW(window, GWL_STYLE, LONG_PTR(WINDOWED_STYLE | WS_VISIBLE));
    SetWindowPos(window, nullptr, outer.left, outer.top, outer.width(), outer.height(),
                 SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOOWNERZORDER);
}

// The bitmap's colours are the ones painting reads; an 8-bit display's own
// palette is made anew from them.
void win32_display::colours_changed() {
    if (!window || binfo.empty()) return;
    const auto colours = dib_colours(palette);
    std::memcpy(reinterpret_cast<BITMAPINFO*>(binfo.data())->bmiColors, colours.data(), sizeof colours);
    if (palette_handle) DeleteObject(palette_handle);
    palette_handle = nullptr;
    setup_palette();
    InvalidateRect(window, nullptr, FALSE);
}

// The window takes the scale's size, and its bitmap the scale's pixels; in
// full screen the window takes the size once it leaves, and that is the
// size remembered for the next start.
bool win32_display::set_scale(int new_scale) {
    if (!window || (new_scale != scale && !make_bitmap(new_scale))) return false;
    windowed.w = width;
    windowed.h = height;
    if (!fullscreen) {
        if (IsZoomed(window)) ShowWindow(window, SW_RESTORE);
        SetWindowPos(window, nullptr, 0, 0, width + border.left + border.right, height + border.top + border.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER);
    }
    InvalidateRect(window, nullptr, TRUE);
    return true;
}

bool win32_display::set_fullscreen(bool on) {
    if (!window) return false;
    if (on != fullscreen) toggle_fullscreen();
    return true;
}

}  // namespace korvel
