/*
 * Checks what a test script expects against the running game. Both sides are put into the same
 * wording, so one string comparison decides and the same strings serve for the report. Messages
 * are the exception: they are looked up among those opened since the last message check, and
 * messages_checked carries that point from call to call.
 */
#include "platform/headless/expectations.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "core/anim_object.h"
#include "core/code_page.h"
#include "core/game_state.h"
#include "core/reserved.h"
#include "graphics/screen.h"
#include "ui/message_window.h"

namespace korvel {

namespace {

// A message as one line: blanks and line breaks between words count as one
// blank, none at either end.
std::string one_line(const std::string& text) {
    std::string line;
    for (const char c : text) {
        // The cast is needed because isspace is undefined for negative values, which characters
        // above 127 can have where char is signed.
        if (!std::isspace((unsigned char)c)) line += c;
        else if (!line.empty() && line.back() != ' ') line += ' ';
    }
    if (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// A message in the font's character set as the terminal shows it, UTF-8.
std::string terminal_text(const std::string& text) { return code_page_to_utf8(one_line(text), selected_charset()); }

std::string on_off(bool on) { return on ? "on" : "off"; }

std::string position(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

}  // namespace

std::string expectations::wanted(const script_command& e) {
    switch (e.expected) {
    case expect_kind::room: return "room " + std::to_string(e.value);
    case expect_kind::var: return "v" + std::to_string(e.number) + " = " + std::to_string(e.value);
    case expect_kind::flag: return "f" + std::to_string(e.number) + " " + on_off(e.value != 0);
    case expect_kind::ego: return "ego at " + position(e.x, e.y);
    case expect_kind::message: return "the message \"" + terminal_text(e.text) + "\"";
    }
    return "";
}

// Returns an empty string when the expectation is met, otherwise the line to report.
std::string expectations::failure(const script_command& e) {
    const std::string asked = wanted(e);
    std::string found;
    switch (e.expected) {
    case expect_kind::room: found = "room " + std::to_string(get_var(VAR_ROOM)); break;
    case expect_kind::var: found = "v" + std::to_string(e.number) + " = " + std::to_string(get_var(e.number)); break;
    case expect_kind::flag: found = "f" + std::to_string(e.number) + " " + on_off(get_flag(e.number) != 0); break;
    case expect_kind::ego: {
        const anim_object& ego = state.anim_objects[EGO];
        found = "ego at " + position(ego.x, ego.y);
        break;
    }
    case expect_kind::message: {
        const auto& history = message_history();
        // Messages are numbered from the first ever opened. With 5 dropped and 3 in the history,
        // opened is 8 and the history holds numbers 5 to 7; if 6 were checked before, entries 1
        // and 2 are new.
        const int64_t opened = messages_dropped() + int64_t(history.size());
        std::vector<std::string> shown;
        for (int64_t i = std::max(messages_checked, messages_dropped()); i < opened; ++i)
            shown.push_back(one_line(history[size_t(i - messages_dropped())]));
        // A window still open counts even if an earlier check has already seen its message.
        if (const std::optional<std::string> open = window_text()) shown.push_back(one_line(*open));
        // Moves on even when nothing matches, so the next check sees only later messages and the
        // window then open.
        messages_checked = opened;
        const std::string text = one_line(e.text);
        for (const std::string& message : shown)
            if (message == text) return "";
        found = shown.empty() ? "no new message" : "\"" + terminal_text(shown.back()) + "\"";
        break;
    }
    }
    // A message that was not found gets past this, since its found text lacks the words that asked
    // begins with.
    if (asked == found) return "";
    return e.where + ": expected " + asked + ", found " + found;
}

}  // namespace korvel
