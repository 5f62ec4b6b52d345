#include "console/console.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <optional>
#include <string_view>

#include "core/atomic_file.h"
#include "core/failure.h"

namespace korvel {


namespace {

constexpr size_t CONSOLE_LINES = 128;
constexpr size_t CONSOLE_TEXT_MAX = 509;

constexpr char HISTORY_FULL[] = "console: history full, oldest lines dropped\n";

// Lines oldest first; the last one is the line still being written.
using line_list = std::deque<std::string>;

struct console_store {
    bool ready = false;
    line_list lines = line_list(CONSOLE_LINES);
    line_list history = line_list(1);
    bool history_dropped = false;  // the oldest history lines are gone
    std::string history_text;      // console_history's copy of history
    bool history_changed = false;  // since history_text was made
};

console_store console;
std::optional<atomic_file> log_file;

// Adds the text to the lines; a line longer than CONSOLE_LINE_MAX goes on
// in the next one.
void append_lines(line_list& lines, std::string_view text) {
    for (;;) {
        const size_t taken = std::min({text.find('\n'), text.size(), CONSOLE_LINE_MAX - lines.back().size()});
        lines.back().append(text.substr(0, taken));
        text.remove_prefix(taken);
        if (text.empty()) return;
        lines.emplace_back();
        if (text.front() == '\n') text.remove_prefix(1);
    }
}

// A line that cannot be written closes the log; the run goes on, and ends
// failing with the cause.
void append_to_log(const char* text) {
    if (!log_file || !log_file->is_open()) return;
    if (!log_file->write(text)) note_failure(log_file->error());
}

void append_to_store(const char* text) {
    append_lines(console.lines, text);
    while (console.lines.size() > CONSOLE_LINES) console.lines.pop_front();
}

// True when this text is the first to push old lines out of the history.
bool append_to_history(const char* text) {
    append_lines(console.history, text);
    console.history_changed = true;
    if (console.history.size() <= CONSOLE_HISTORY_LINES + 1) return false;
    while (console.history.size() > CONSOLE_HISTORY_LINES + 1) console.history.pop_front();
    const bool first = !console.history_dropped;
    console.history_dropped = true;
    return first;
}

void write_out(const char* text) {
    append_to_log(text);
    if (!console.ready) {
        std::fputs(text, stderr);
        return;
    }
    append_to_store(text);
}

}  // namespace

void console_print(const char* format, ...) {
    char text[CONSOLE_TEXT_MAX + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);

    const bool first_dropped = append_to_history(text);
    write_out(text);
    if (!first_dropped) return;
    const size_t length = std::strlen(text);
    if (length > 0 && text[length - 1] != '\n') write_out("\n");  // the notice gets a line of its own
    write_out(HISTORY_FULL);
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

const std::string& console_history() {
    if (!console.history_changed) return console.history_text;
    console.history_changed = false;
    console.history_text = console.history_dropped ? HISTORY_FULL : "";
    for (size_t i = 0; i + 1 < console.history.size(); ++i) console.history_text += console.history[i] + '\n';
    console.history_text += console.history.back();
    return console.history_text;
}

void reset_console_state() {
    console = console_store{};
    log_file.reset();
}

}  // namespace korvel
