/*
 * Keeps the lists of breaks and watches in the current context and compares them with the running
 * game when the executor calls in. A break is matched by logic and offset before a statement runs.
 * A watch holds the last value seen, and a difference found after a statement, or before logic 0
 * starts, is printed and then stored as the new value. Both end in stop_in_debugger, which only
 * sets the debugger's state; the waiting is done later in the executor's debug_hook.
 */
#include "logic/debug_stops.h"

#include <algorithm>
#include <cstdio>

#include "core/context.h"
#include "core/game_state.h"
#include "core/log.h"
#include "logic/executor.h"
#include "logic/source_map.h"
#include "logic/trace.h"

namespace korvel {

namespace {

debug_stops& stops() { return ctx().logic.stops; }

uint8_t value_of(const watch_point& w) { return w.flag ? uint8_t(get_flag(w.target)) : get_var(w.target); }

// "v30", or "v30 counter" when the sources name it.
std::string watched_name(const watch_point& w) {
    const char kind = w.flag ? 'f' : 'v';
    const std::string* name = name_in_game(kind, w.target);
    return kind + std::to_string(w.target) + (name ? " " + *name : "");
}

std::string value_text(const watch_point& w, uint8_t value) {
    if (w.flag) return value ? "TRUE" : "FALSE";
    return std::to_string(value);
}

std::string now_text(const watch_point& w) { return watched_name(w) + ", now " + value_text(w, value_of(w)); }

// Each watch whose value changed says so, and the game stops; by names what
// changed it.
void report_changes(const std::string& by, int n, int32_t offset) {
    bool changed = false;
    for (watch_point& w : stops().watches) {
        const uint8_t now = value_of(w);
        if (now == w.value) continue;
        console_print("Watch %d: %s was %s, is %s\n", w.number, watched_name(w).c_str(), value_text(w, w.value).c_str(),
                      value_text(w, now).c_str());
        // Storing the new value makes each change count once: if v30 goes from 5 to 6 in a called
        // logic, the check after the caller's call statement finds 6 again and stays quiet.
        w.value = now;
        changed = true;
    }
    if (!changed) return;
    console_print("by %s\n", by.c_str());
    // A negative n means no statement made the change, so there is no place to print.
    if (n >= 0 && !source_place_text(n, offset).empty()) console_print("at %s\n", source_place_text(n, offset).c_str());
    stop_in_debugger();
}

}  // namespace

std::string code_place_text(int n, int32_t offset) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d:%04x", n, unsigned(offset));
    const std::string source = source_place_text(n, offset);
    return text + (source.empty() ? "" : " " + source);
}

// The temporary watch only carries the kind and target; its number and stored value, both 0, are
// not read.
std::string watch_text(bool flag, int target) { return now_text(watch_point{0, flag, uint8_t(target), 0}); }

int add_break(int logic, int32_t offset) {
    // Breaks and watches draw from one counter, so a number names one stop across both lists and
    // delete_stop needs no kind.
    const int number = stops().next_number++;
    stops().breaks.push_back({number, logic, offset});
    return number;
}

int add_watch(bool flag, int target) {
    const int number = stops().next_number++;
    watch_point w{number, flag, uint8_t(target), 0};
    // Without this first reading, a variable already at 5 would be reported as changed from 0 at
    // the next check.
    w.value = value_of(w);
    stops().watches.push_back(w);
    return number;
}

bool delete_stop(int number) {
    const auto numbered = [number](const auto& point) { return point.number == number; };
    return std::erase_if(stops().breaks, numbered) + std::erase_if(stops().watches, numbered) > 0;
}

std::vector<std::string> stop_lines() {
    std::vector<std::pair<int, std::string>> lines;
    for (const break_point& b : stops().breaks)
        lines.emplace_back(b.number, std::to_string(b.number) + " break " + code_place_text(b.logic, b.offset));
    for (const watch_point& w : stops().watches)
        lines.emplace_back(w.number, std::to_string(w.number) + " watch " + now_text(w));
    // Sorting on the integer puts stop 10 after stop 9, which sorting the text would not.
    std::sort(lines.begin(), lines.end());
    std::vector<std::string> out;
    for (auto& [number, line] : lines) out.push_back(std::move(line));
    return out;
}

void note_watched_values() {
    for (watch_point& w : stops().watches) w.value = value_of(w);
}

void check_breaks(int n, int32_t offset) {
    for (const break_point& b : stops().breaks) {
        if (b.logic != n || b.offset != offset) continue;
        console_print("Break %d at %s\n", b.number, code_place_text(n, offset).c_str());
        stop_in_debugger();
        // Several breaks at one place stop the game once, under the number added first.
        return;
    }
}

void check_watches(int n, int32_t offset) { report_changes(instruction_text(n, offset, TRACE_ACTION), n, offset); }

void check_watches_between_cycles() { report_changes("the interpreter, before logic 0 ran", -1, 0); }

std::vector<std::string> call_chain() {
    std::vector<std::string> lines;
    const std::vector<logic_frame>& frames = stops().frames;
    // The innermost logic is the last frame, hence the reverse walk. A caller's offset is still
    // that of its call statement, as the executor sets it before each statement.
    for (auto f = frames.rbegin(); f != frames.rend(); ++f)
        lines.push_back((lines.empty() ? "" : "from ") + code_place_text(f->logic, f->at));
    return lines;
}

}  // namespace korvel
