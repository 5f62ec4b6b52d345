#include "console/console.h"

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <optional>

#include "core/atomic_file.h"
#include "core/failure.h"

namespace korvel {

int console_timer = 0;
bool console_waiting = false;

namespace {

constexpr size_t CONSOLE_LINES = 128;
constexpr size_t CONSOLE_TEXT_MAX = 509;

struct console_store {
    bool ready = false;
    std::deque<std::string> lines = std::deque<std::string>(CONSOLE_LINES);
    std::string history;
};

console_store console;
std::optional<atomic_file> log_file;

void append_to_store(const char* text) {
    for (const char* c = text; *c; ++c) {
        if (*c == '\n') {
            console.lines.pop_front();
            console.lines.emplace_back();
        } else {
            console.lines.back() += *c;
        }
    }
}

// A line that cannot be written closes the log; the run goes on, and ends
// failing with the cause.
void append_to_log(const char* text) {
    if (!log_file || !log_file->is_open()) return;
    if (!log_file->write(text)) note_failure(log_file->error());
}

}  // namespace

void console_print(const char* format, ...) {
    char text[CONSOLE_TEXT_MAX + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);

    console.history += text;
    append_to_log(text);
    if (!console.ready) {
        std::fputs(text, stderr);
        return;
    }
    append_to_store(text);
}

void register_console_commands() { console.ready = true; }

bool open_console_log(const std::string& path) {
    log_file.reset();
    if (path.empty()) return true;
    log_file.emplace();
    if (log_file->open_in_place(path)) return true;
    note_failure(log_file->error());
    return false;
}

bool close_console_log() {
    if (!log_file) return true;
    const bool written = log_file->is_open() ? log_file->commit() : log_file->error().empty();
    if (!written) note_failure(log_file->error());
    return written;
}

// The overlay, its keys and its commands come with the console work; until
// then no key is taken and a tick has nothing to slide or blink.
bool console_key(int) { return false; }
void console_tick() {}
void console_prompt() {}

std::vector<std::string> console_lines() {
    return std::vector<std::string>(console.lines.begin(), console.lines.end());
}

const std::string& console_history() { return console.history; }

void reset_console_state() {
    console = console_store{};
    log_file.reset();
    console_timer = 0;
    console_waiting = false;
}

}  // namespace korvel
