/*
 * Stands in for a display by keeping all it is told in memory. Waiting is what moves it along:
 * each tick can bring one scripted key into the queue that key_ready and read_key serve.
 */
#include "support/recording_driver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/ticks.h"
#include "input/keys.h"

namespace korvel {

int recording_driver::open_display() {
    ++opened;
    return open_result;
}

int recording_driver::close_display() {
    ++closed;
    return 0;
}

int recording_driver::show_rect(int x1, int y1, int x2, int y2) {
    shown.push_back({{x1, y1, x2, y2}, back_buffer});
    return 0;
}

void recording_driver::write_row(int x, int y, int len, const uint8_t* pixels) {
    ++rows_written;
    // A row from x = 318 with len 3 would end at 321, past the 320 columns, and is refused whole.
    if (x < 0 || y < 0 || y >= FRAME_HEIGHT || len < 1 || x + len > FRAME_WIDTH) {
        ++bad_rows;
        return;
    }
    std::copy_n(pixels, len, &test::pixel_at(back_buffer, x, y));
}

int recording_driver::wait_tick() {
    if (++ticks > MAX_TICKS) {
        std::fprintf(stderr, "recording_driver: still waiting after %d ticks\n", MAX_TICKS);
        std::abort();
    }
    count_tick();
    button.tick();
    if (!keys_at_ticks.empty()) {
        const int key = keys_at_ticks.front();
        keys_at_ticks.pop_front();
        if (key == KEY_MOUSE_LEFT || key == KEY_MOUSE_RIGHT) {
            button.press();
            button.release();
        }
        if (key != 0) keys.push_back(key);
    }
    return 0;
}

int recording_driver::key_ready() { return keys.empty() ? 0 : 1; }

int recording_driver::read_key() {
    // A key that arrives during this tick stays queued for the next call.
    if (keys.empty()) {
        wait_tick();
        return 0;
    }
    const int key = keys.front();
    keys.pop_front();
    return key;
}

recording_driver& install_recording_driver() {
    auto driver = std::make_unique<recording_driver>();
    // Taken before the move empties the pointer; it holds until another driver is installed.
    recording_driver& installed = *driver;
    install_platform_driver(std::move(driver));
    return installed;
}

}  // namespace korvel
