/*
 * Lets a dialog borrow the screen: covered_area holds the pixels under a box for as long as it
 * lives, text_at fills rows of fixed width, and wait_in_dialog passes keys on until one ends the
 * wait.
 */
#include "ui/dialog_parts.h"

#include "graphics/text.h"
#include "input/wait.h"

namespace korvel {

std::string printable(const std::string& text, size_t columns) {
    std::string shown = text.substr(0, columns);
    // The cast keeps bytes of 128 and up from comparing as negative where char is signed.
    for (char& c : shown)
        if (uint8_t(c) < ' ') c = '?';
    return shown;
}

void text_at(int x, int y, const std::string& text, size_t columns, int fg, int bg) {
    std::string shown = printable(text, columns);
    // Padding makes a shorter text overwrite what a longer one left in the row.
    shown.resize(columns, ' ');
    put_text(TEXT_FRAME_NO_FLUSH, shown, 0, x, y, int(columns) + 1, fg, bg);
}

// Both corners belong to the rectangle: x 0..9 and y 0..4 take 10 x 5 = 50 bytes.
covered_area::covered_area(const screen_rect& r)
    : rect(r), saved(size_t(r.x2 - r.x1 + 1) * size_t(r.y2 - r.y1 + 1)) {
    save_rect(r.x1, r.y1, r.x2, r.y2, saved.data());
}

covered_area::~covered_area() {
    restore_rect(rect.x1, rect.y1, rect.x2, rect.y2, saved.data());
    flush_screen();
}

void wait_in_dialog(const std::function<bool(int key)>& take_key, const std::function<void()>& redraw) {
    flush_screen();
    drop_queued_keys();
    wait_until_taken({
        .take_key = [&](int key, bool console_took) { return !console_took && take_key(key); },
        .end_of_tick =
            [&] {
                redraw();
                flush_screen();
            },
    });
}

}  // namespace korvel
