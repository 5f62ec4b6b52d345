/*
 * Decides where the window opens and carries that place from one run to the next through the
 * settings. read_remembered_window parses the stored strings into optional values,
 * choose_window_place weighs them against the command line and the screens present, and
 * remember_window writes a place back in the form the reader accepts. A stored value that does not
 * parse costs only its own setting and a console line.
 */
#include "platform/window_place.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "core/log.h"
#include "core/settings.h"
#include "platform/sdl/geometry.h"

namespace korvel {

namespace {

constexpr int LARGEST_SCALE = 8;

// "A<separator>B" as two whole numbers; none when it is anything else.
std::optional<std::pair<int, int>> number_pair(std::string_view text, char separator) {
    const size_t at = text.find(separator);
    if (at == std::string_view::npos) return std::nullopt;
    int a = 0, b = 0;
    const std::string_view first = text.substr(0, at), second = text.substr(at + 1);
    const auto [end_a, error_a] = std::from_chars(first.data(), first.data() + first.size(), a);
    const auto [end_b, error_b] = std::from_chars(second.data(), second.data() + second.size(), b);
    // from_chars takes a minus sign but no leading blank or plus, and stops at the first character
    // that is not a digit, so both ends must be reached: 640x480 gives 640 and 480, while
    // 640x480px is refused. A number too large for int is refused too.
    if (error_a != std::errc() || error_b != std::errc() || end_a != first.data() + first.size() ||
        end_b != second.data() + second.size() || first.empty() || second.empty())
        return std::nullopt;
    return std::pair{a, b};
}

bool shows_on(const screen_area& screen, int x, int y, int w, int h) {
    // The overlap is negative when the two lie apart. A window 640 wide at x 1880 on a screen from
    // 0 to 1920 overlaps by 1920 - 1880 = 40, less than VISIBLE_PART, so it does not count.
    const int across = std::min(x + w, screen.x + screen.w) - std::max(x, screen.x);
    const int down = std::min(y + h, screen.y + screen.h) - std::max(y, screen.y);
    return across >= std::min(w, VISIBLE_PART) && down >= std::min(h, VISIBLE_PART);
}

void unusable(const char* key, const std::string& value, const char* wanted) {
    console_print("settings: %s=%s is not %s; it is not used\n", key, value.c_str(), wanted);
}

}  // namespace

window_place choose_window_place(const remembered_window& remembered, const window_request& request,
                                 const std::vector<screen_area>& screens) {
    window_place place;
    place.w = window_width(request.scale);
    place.h = window_height(request.scale);
    if (!request.scale_given && remembered.w && remembered.h) {
        int most_w = window_width(LARGEST_SCALE), most_h = window_height(LARGEST_SCALE);
        if (!screens.empty()) {
            most_w = most_h = 0;
            for (const screen_area& screen : screens) {
                most_w = std::max(most_w, screen.w);
                most_h = std::max(most_h, screen.h);
            }
        }
        // std::clamp needs a lower bound no higher than the upper one; the inner max ensures that
        // on a screen smaller than scale 1's window.
        place.w = std::clamp(*remembered.w, window_width(1), std::max(window_width(1), most_w));
        place.h = std::clamp(*remembered.h, window_height(1), std::max(window_height(1), most_h));
    }
    // This comes after the size, because the visible part is measured with the size just chosen;
    // with no screens listed the position is dropped.
    if (remembered.x && remembered.y &&
        std::any_of(screens.begin(), screens.end(), [&](const screen_area& screen) {
            return shows_on(screen, *remembered.x, *remembered.y, place.w, place.h);
        })) {
        place.x = remembered.x;
        place.y = remembered.y;
    }
    place.fullscreen = request.fullscreen_given || (!request.scale_given && remembered.fullscreen.value_or(false));
    return place;
}

remembered_window read_remembered_window() {
    remembered_window remembered;
    if (const std::string size = read_setting("WindowSize"); !size.empty()) {
        const auto pair = number_pair(size, 'x');
        if (pair && pair->first > 0 && pair->second > 0) {
            remembered.w = pair->first;
            remembered.h = pair->second;
        } else {
            unusable("WindowSize", size, "a size such as 640x480");
        }
    }
    if (const std::string position = read_setting("WindowPosition"); !position.empty()) {
        // Unlike a size, a position may be zero or negative, as on a screen left of the primary
        // one.
        if (const auto pair = number_pair(position, ',')) {
            remembered.x = pair->first;
            remembered.y = pair->second;
        } else {
            unusable("WindowPosition", position, "a place such as 100,50");
        }
    }
    if (const std::string fullscreen = read_setting("Fullscreen"); fullscreen == "on" || fullscreen == "off")
        remembered.fullscreen = fullscreen == "on";
    else if (!fullscreen.empty())
        unusable("Fullscreen", fullscreen, "on or off");
    return remembered;
}

void remember_window(const window_place& place) {
    const auto keep = [](const char* key, const std::string& value) {
        if (read_setting(key) != value) write_setting(key, value);
    };
    keep("WindowSize", std::to_string(place.w) + "x" + std::to_string(place.h));
    // Without both coordinates the stored position stays as it was.
    if (place.x && place.y) keep("WindowPosition", std::to_string(*place.x) + "," + std::to_string(*place.y));
    keep("Fullscreen", place.fullscreen ? "on" : "off");
}

}  // namespace korvel
