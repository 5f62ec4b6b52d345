// A platform driver for tests: it keeps what write_row received in a 320x200
// back buffer, records every show_rect with the image it made visible, plays
// keys from a queue (and keys that arrive one a tick, for waits that throw
// queued keys away), reports the pointer button a test presses and releases,
// and counts ticks.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "core/platform_driver.h"
#include "graphics/screen.h"
#include "platform/pointer_button.h"
#include "support/pixels.h"

namespace korvel {

class recording_driver final : public platform_driver {
public:
    using image = test::frame_plane;

    struct shown_rect {
        screen_rect rect;  // as passed, before clamping
        image back;        // the back buffer when it was shown
    };

    int open_display() override;
    int close_display() override;
    int show_rect(int x1, int y1, int x2, int y2) override;
    void write_row(int x, int y, int len, const uint8_t* pixels) override;
    // Counts a tick and lets the next of keys_at_ticks arrive; no time
    // passes. A test whose wait never ends aborts after MAX_TICKS ticks.
    int wait_tick() override;
    int key_ready() override;
    // The next queued key; with none queued, one tick and 0.
    int read_key() override;
    int read_button() override { return button.read(); }
    void forget_button() override { button.forget(); }

    uint8_t pixel(int x, int y) const { return test::pixel_at(back_buffer, x, y); }

    int open_result = 0;  // what open_display returns
    int opened = 0;
    int closed = 0;
    image back_buffer = {};
    int rows_written = 0;
    // write_row calls that broke the contract (outside the frame or len < 1);
    // they are counted and not stored.
    int bad_rows = 0;
    std::vector<shown_rect> shown;
    std::deque<int> keys;
    // One entry per tick, moved into keys as the tick passes; 0 is a tick
    // without a key. A pointer key arriving so is a quick click: the button
    // is pressed and let go with it.
    std::deque<int> keys_at_ticks;
    pointer_button button;
    int ticks = 0;
    static constexpr int MAX_TICKS = 10000;
};

// Installs a fresh recording driver and returns it (the installation owns it).
recording_driver& install_recording_driver();

}  // namespace korvel
