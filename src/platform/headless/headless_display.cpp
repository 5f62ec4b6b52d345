#include "platform/headless/headless_display.h"

#include <algorithm>
#include <thread>

#include "core/failure.h"
#include "core/log.h"
#include "core/options.h"
#include "core/pointer.h"
#include "core/run_end.h"
#include "core/status.h"
#include "core/ticks.h"
#include "graphics/png_writer.h"
#include "platform/headless/state_dump.h"
#include "input/keys.h"
#include "platform/own_keys.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "sound/synth.h"

namespace korvel {

namespace {

// A tick polls the keys in its poll step, and a wait polls once more as it
// begins by draining the queue; a poll answered by taking a key does not
// count. A logic that polls more often than that within one tick loops
// until something changes, as a game that waits for the end of its sound
// does: in the window real time passes meanwhile and the sound plays on.
// Here each further poll lets the time of one output buffer pass, so the
// output renders one more buffer, as a device that had played one would
// ask for, and the sound ends after its length in polls.
constexpr int IDLE_POLLS_PER_TICK = 2;
constexpr int POLL_SLICE_MS = (BUFFER_SAMPLES * 1000 + SAMPLE_RATE - 1) / SAMPLE_RATE;

}  // namespace

bool run_should_end(int64_t ticks_passed, int64_t tick_limit, bool script_given, bool script_done,
                    bool keys_waiting) {
    if (tick_limit >= 0 && ticks_passed >= tick_limit) return true;
    return script_given && script_done && !keys_waiting;
}

headless_display::headless_display(std::vector<script_command> commands, bool script_given,
                                   std::unique_ptr<script_reader> reader)
    : script(std::move(commands), std::move(reader)), script_given(script_given),
      last_tick(std::chrono::steady_clock::now()) {}

int headless_display::open_display() { return STATUS_OK; }

int headless_display::close_display() {
    if (end_files_written) return end_files_status;
    end_files_written = true;
    bool written = true;
    if (!launch.shot_file.empty()) written = write_screen(launch.shot_file) && written;
    if (!launch.state_file.empty()) written = write_state_file(launch.state_file) && written;
    end_files_status = written ? STATUS_OK : STATUS_FILE;
    // An expect the run never came to (the game quit, or the ticks ran out,
    // first) is a check that did not pass: a suite must not read it as one.
    if (const script_command* left = expect_failed ? nullptr : script.unrun_expect(); left && written) {
        const std::string failure =
            left->where + ": expected " + expectations::wanted(*left) + ", but the run ended before this line";
        console_print("headless: %s\n", failure.c_str());
        note_failure(failure);
        end_files_status = STATUS_EXPECT;
    }
    return end_files_status;
}

// Nothing is shown: the frame is already complete in frame_pixels.
int headless_display::show_rect(int, int, int, int) { return STATUS_OK; }

void headless_display::write_row(int x, int y, int len, const uint8_t* pixels) {
    if (y < 0 || y >= FRAME_HEIGHT || x < 0 || x >= FRAME_WIDTH || len < 1) return;
    len = std::min(len, FRAME_WIDTH - x);
    std::copy_n(pixels, len, frame_pixels.begin() + y * FRAME_WIDTH + x);
}

int headless_display::wait_tick() {
    // The tick limit first: the script's next line may not be written yet.
    if (launch.ticks >= 0 && ticks >= launch.ticks) end_run(STATUS_OK);
    if (run_should_end(ticks, launch.ticks, script_given, script.done(), !keys.empty()))
        end_run(STATUS_OK);
    if (launch.realtime) pace_tick();
    ++ticks;
    idle_polls = 0;
    count_tick();
    service_sound(TICK_MS);
    button.tick();
    script.step(*this);
    return STATUS_OK;
}

int headless_display::key_ready() {
    service_sound(++idle_polls > IDLE_POLLS_PER_TICK ? POLL_SLICE_MS : 0);
    return !keys.empty();
}

int headless_display::read_key() {
    while (keys.empty()) wait_tick();
    if (idle_polls > 0) --idle_polls;  // the poll that found this key
    return keys.pop();
}

int headless_display::read_button() { return button.read(); }

void headless_display::pace_tick() {
    const auto due = last_tick + std::chrono::microseconds(tick_length_us());
    if (std::chrono::steady_clock::now() < due) std::this_thread::sleep_until(due);
    last_tick = std::chrono::steady_clock::now();
}

void headless_display::queue_key(int key) {
    if (take_own_key(key)) return;
    if (!keys.push(key)) console_print("headless: 15 keys wait, key 0x%04X dropped\n", unsigned(key));
}

void headless_display::press_button(int x, int y, int key) {
    // A scripted click is a quick one: pressed and let go within the tick.
    move_pointer(x, y);
    button.press();
    button.release();
    queue_key(key);
}

void headless_display::move_pointer(int x, int y) {
    set_pointer(x, y);
}

bool headless_display::write_screen(const std::string& file) const {
    return write_png(file, FRAME_WIDTH, FRAME_HEIGHT, frame_pixels);
}

// A file the script asked for that cannot be written ends the run: the
// commands after it were written to be checked against it.
void headless_display::write_shot(const std::string& file) {
    if (!write_screen(file)) end_run(STATUS_FILE);
}

void headless_display::write_state(const std::string& file) {
    if (!write_state_file(file)) end_run(STATUS_FILE);
}

void headless_display::quit() { end_run(STATUS_OK); }

// A failed expect ends the run with its own status; the shot and state
// asked for are still written as the run closes, to show what went wrong.
void headless_display::check(const script_command& expectation) {
    const std::string failure = expected.failure(expectation);
    if (failure.empty()) return;
    expect_failed = true;
    console_print("headless: %s\n", failure.c_str());
    note_failure(failure);
    end_run(STATUS_EXPECT);
}

void headless_display::hold_key(int key, bool held) {
    if (key == KEY_FAST_FORWARD) hold_fast_forward(held);
}

}  // namespace korvel
