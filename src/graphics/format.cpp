// The expansion of message texts and the breaking of texts into lines.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/context.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/resource_records.h"
#include "graphics/text.h"
#include "resources/objects_file.h"

namespace korvel {

namespace {

// A text whose expansions keep producing escapes (a string holding "%s" of
// itself) stops after this many passes.
constexpr int MAX_PASSES = 16;
// Longer digit runs are read to their end but count as this number.
constexpr int MAX_ESCAPE_NUMBER = 99999;
// %v with a width shows the last 1..3 of three digits.
constexpr int MAX_VAR_DIGITS = 3;

// Writes one pass of the expansion into a buffer, dropping what does not fit.
class expansion {
public:
    explicit expansion(text_buffer& out) : out(out) {}
    ~expansion() { out[length] = '\0'; }
    expansion(const expansion&) = delete;
    expansion& operator=(const expansion&) = delete;

    void put(char c) {
        if (length < out.size() - 1) out[length++] = c;
    }
    void put(std::string_view text) {
        for (const char c : text) put(c);
    }

private:
    text_buffer& out;
    size_t length = 0;
};

// Reads the digits at pos (none reads as 0) and moves past all of them.
int read_number(std::string_view text, size_t& pos) {
    int n = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        n = std::min(n * 10 + (text[pos] - '0'), MAX_ESCAPE_NUMBER);
        ++pos;
    }
    return n;
}

void report_escape(char kind, int n, const char* what) {
    console_print("format_text: %%%c%d: %s\n", kind, n, what);
}

// %v n, or %v n|w: the last w of three digits with leading zeros.
void put_variable(expansion& out, std::string_view text, size_t& pos, int n) {
    int digits = 0;
    if (pos < text.size() && text[pos] == '|') {
        ++pos;
        digits = read_number(text, pos);
        if (digits < 1 || digits > MAX_VAR_DIGITS) {
            report_escape('v', n, "the digit count after | must be 1..3");
            digits = std::clamp(digits, 1, MAX_VAR_DIGITS);
        }
    }
    if (n > 255) return report_escape('v', n, "no such variable");
    char number[8];
    if (digits == 0) {
        std::snprintf(number, sizeof number, "%d", get_var(n));
        return out.put(number);
    }
    std::snprintf(number, sizeof number, "%03d", get_var(n));
    out.put(std::string_view(number + MAX_VAR_DIGITS - digits, size_t(digits)));
}

void put_message(expansion& out, char kind, int logic, int n) {
    const char* text = logic_message(state.logics[size_t(logic)], n);
    if (text == nullptr) return report_escape(kind, n, "the logic has no such message");
    out.put(text);
}

void put_game_string(expansion& out, int n) {
    if (n >= STRING_COUNT) return report_escape('s', n, "no such game string");
    const auto& s = state.strings[size_t(n)];
    out.put(std::string_view(s.data(), strnlen(s.data(), s.size())));
}

void put_word(expansion& out, int n) {
    if (n < 1 || n > MAX_PARSED_WORDS) return report_escape('w', n, "no such parsed word");
    out.put(state.parsed_words[size_t(n - 1)].text);
}

void put_item_name(expansion& out, int n) {
    const int item = n - 1;
    if (item < 0 || size_t(item) >= inventory_items().size()) {
        console_print("Error: Can't access object %d.\n", item);
        return;
    }
    out.put(get_item_name(item));
}

// One escape, with pos behind its "%"; a "%" at the very end gives nothing.
void put_escape(expansion& out, std::string_view text, size_t& pos) {
    if (pos >= text.size()) return;
    const char kind = text[pos++];
    const int n = read_number(text, pos);
    switch (kind) {
    case 'v': return put_variable(out, text, pos, n);
    case 'm': return put_message(out, kind, state.current_logic & 255, n);
    case 'g': return put_message(out, kind, 0, n);
    case 's': return put_game_string(out, n);
    case 'w': return put_word(out, n);
    case '0': return put_item_name(out, n);
    default: return;  // any other letter gives nothing
    }
}

void expand_once(std::string_view text, text_buffer& into) {
    expansion out(into);
    size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos++];
        if (c == '\\') continue;  // dropped; what follows is read as usual
        if (c == '%') put_escape(out, text, pos);
        else out.put(c);
    }
}

}  // namespace

const char* format_text(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    // The text may be this function's own earlier result: expand a copy.
    const std::string source(text);
    text_buffer& result = ctx().text.result;
    expand_once(source, result);
    for (int passes = 1; std::strchr(result.data(), '%') != nullptr; ++passes) {
        if (passes == MAX_PASSES) {
            console_print("format_text: escapes still expanding after %d passes; stopped\n", MAX_PASSES);
            break;
        }
        text_buffer& pass = ctx().text.pass;
        pass = result;
        expand_once(pass.data(), result);
    }
    return result.data();
}

std::string wrap_text(std::string_view text, int& width) {
    std::string t(text);
    size_t w = size_t(std::max(width, 0));
    size_t max = 0;
    size_t pos = 0;
    bool check_rest = true;
    while (pos < t.size()) {
        if (check_rest && t.find(' ', pos) == std::string::npos && t.size() - pos > w) w = t.size() - pos;
        const size_t end = std::min(t.find('\n', pos), t.size());
        const size_t n = end - pos;
        if (n <= w) {
            max = std::max(max, n);
            pos = end + 1;
            check_rest = false;
            continue;
        }
        const size_t space = t.rfind(' ', pos + w);
        if (space != std::string::npos && space >= pos) {
            max = std::max(max, space - pos);
            t[space] = '\n';
            pos = space + 1;
        } else {
            // A word longer than the line: split it, at least one character a line.
            const size_t cut = pos + std::max<size_t>(w, 1);
            max = std::max(max, cut - pos);
            t.insert(cut, 1, '\n');
            pos = cut + 1;
        }
        check_rest = true;
    }
    width = int(max);
    return t;
}

}  // namespace korvel
