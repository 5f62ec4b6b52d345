// What Korvel's own dialogs (the slot dialog, the settings screen) draw
// with, in the style of the game's text windows: black text on light grey
// in a box, the chosen row white on black, and the screen under the box put
// back when it goes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/colours.h"
#include "graphics/screen.h"

namespace korvel {

constexpr int DIALOG_CELL = 8;
constexpr int DIALOG_BOX_INSET = 2;
constexpr int DIALOG_TEXT_FG = BLACK, DIALOG_TEXT_BG = LIGHT_GREY;
constexpr int DIALOG_CHOSEN_FG = WHITE, DIALOG_CHOSEN_BG = BLACK;

// At most columns characters of text; the codes that end a line or end
// the text show as '?', so each row stays one row.
std::string printable(const std::string& text, size_t columns);

// The text at frame pixel (x, y), padded with blanks to columns characters.
void text_at(int x, int y, const std::string& text, size_t columns, int fg, int bg);

// The screen under a box, put back when the box goes.
class covered_area {
public:
    explicit covered_area(const screen_rect& r);
    ~covered_area();
    covered_area(const covered_area&) = delete;
    covered_area& operator=(const covered_area&) = delete;

private:
    screen_rect rect;
    std::vector<uint8_t> saved;
};

// A dialog's wait, once it is drawn: the screen is shown, the keys queued
// before it are dropped, then each key the console does not take goes to
// take_key until it returns true; at the end of each tick redraw draws what
// changed and the screen is shown.
void wait_in_dialog(const std::function<bool(int key)>& take_key, const std::function<void()>& redraw);

}  // namespace korvel
