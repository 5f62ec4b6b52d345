// Where the window opens: the size, place and full-screen state it had when
// Korvel last closed it, kept in the settings (WindowSize=640x480,
// WindowPosition=100,50, Fullscreen=on|off), within what the screens of
// this start can show. The command line wins: --scale gives the size (and
// a window, not full screen), --fullscreen full screen.
#pragma once

#include <optional>
#include <vector>

namespace korvel {

struct screen_area {
    int x = 0, y = 0, w = 0, h = 0;
};

struct window_place {
    int w = 0, h = 0;  // the window's size when it is not full screen
    std::optional<int> x, y;  // none: where the window system puts it
    bool fullscreen = false;
    friend bool operator==(const window_place&, const window_place&) = default;
};

// What the settings hold; a key that is missing or unusable is none.
struct remembered_window {
    std::optional<int> w, h;
    std::optional<int> x, y;
    std::optional<bool> fullscreen;
};

struct window_request {
    int scale = 2;
    bool scale_given = false;       // --scale
    bool fullscreen_given = false;  // --fullscreen
};

// A remembered position counts when this much of the window, each way, lies
// on one screen: enough to see it and take hold of it.
constexpr int VISIBLE_PART = 64;

// The place to open at. A remembered size is kept between scale 1's window
// and the largest screen (scale 8's window when no screen is known); a
// remembered position only when the window would show on a screen there.
window_place choose_window_place(const remembered_window& remembered, const window_request& request,
                                 const std::vector<screen_area>& screens);

// The settings' values; an unusable one is said on the console and left out.
remembered_window read_remembered_window();
// Stores the place for the next start; keys that already hold it are not
// written again.
void remember_window(const window_place& place);

}  // namespace korvel
