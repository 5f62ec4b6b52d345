// The headless platform driver: no window and no audio, a virtual clock, keys
// and pointer events from a script, screenshots and state dumps.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/platform_driver.h"
#include "graphics/screen.h"
#include "platform/headless/expectations.h"
#include "platform/headless/script.h"
#include "platform/key_queue.h"
#include "platform/pointer_button.h"

namespace korvel {

// Whether a headless run ends at the start of a tick: --ticks have passed
// (tick_limit -1 means none), or the script has run out and every key it
// queued has been taken.
bool run_should_end(int64_t ticks_passed, int64_t tick_limit, bool script_given, bool script_done,
                    bool keys_waiting);

class headless_display final : public platform_driver, private script_actions {
public:
    // The reader's commands, when there is one, run before the list.
    headless_display(std::vector<script_command> commands, bool script_given,
                     std::unique_ptr<script_reader> reader = nullptr);

    int open_display() override;
    // Writes --shot and --state, once, however often it is called;
    // STATUS_FILE when one of them cannot be written.
    int close_display() override;
    int show_rect(int x1, int y1, int x2, int y2) override;
    void write_row(int x, int y, int len, const uint8_t* pixels) override;
    // Advances the clock by one tick (waiting 55 ms only with --realtime)
    // and runs the script's step for it; ends the run when it is over.
    int wait_tick() override;
    // Beyond the polls a tick makes anyway, each poll lets the sound output
    // render one more buffer (see headless_display.cpp).
    int key_ready() override;
    int read_key() override;
    int read_button() override;
    void forget_button() override { button.forget(); }

    int64_t ticks_passed() const { return ticks; }

private:
    void queue_key(int key) override;
    void press_button(int x, int y, int key) override;
    void move_pointer(int x, int y) override;
    void write_shot(const std::string& file) override;
    void write_state(const std::string& file) override;
    void quit() override;
    void hold_key(int key, bool held) override;
    void check(const script_command& expectation) override;
    void pace_tick();
    bool write_screen(const std::string& file) const;

    std::array<uint8_t, FRAME_WIDTH * FRAME_HEIGHT> frame_pixels = {};
    key_queue keys;
    script_runner script;
    expectations expected;
    bool script_given;
    int64_t ticks = 0;
    int idle_polls = 0;  // polls in this tick that took no key
    pointer_button button;
    bool end_files_written = false;
    int end_files_status = 0;  // STATUS_FILE when one of them failed, STATUS_EXPECT when an expect never ran
    bool expect_failed = false;  // the run ends on a failed expect
    std::chrono::steady_clock::time_point last_tick;
};

}  // namespace korvel
