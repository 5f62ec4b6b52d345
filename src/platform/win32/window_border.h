// The Windows window's border: what its title bar and edges add around the
// client area, which shows the picture. Korvel keeps the client area's size
// and top-left (platform/window_place.h), so a window reopened from them
// neither grows by its border nor creeps by its title bar at each start.
#pragma once

#include "platform/win32/dib_layout.h"

namespace korvel {

// Each side's thickness, as AdjustWindowRectEx gives it for an empty client
// area: a window without a menu has the same border whatever its size.
struct window_border {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The window's outer rectangle around a client area, in screen pixels.
constexpr window_rect outer_rect(const window_rect& client, const window_border& border) {
    return {client.left - border.left, client.top - border.top, client.right + border.right,
            client.bottom + border.bottom};
}

// The client area inside an outer rectangle; at least empty, never negative.
constexpr window_rect client_rect(const window_rect& outer, const window_border& border) {
    const int left = outer.left + border.left, top = outer.top + border.top;
    const int right = outer.right - border.right, bottom = outer.bottom - border.bottom;
    return {left, top, right < left ? left : right, bottom < top ? top : bottom};
}

}  // namespace korvel
