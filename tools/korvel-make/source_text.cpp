/*
 * Cuts source text into tokens that remember their place, and gives the compilers their shared
 * checks on numbers and resource size. tokenize() makes one pass over the characters, and
 * token_lines() groups its result for the formats that take one command a line. Errors about a
 * token go through token::fail(), which throws a compile_error with that token's file, line and
 * column.
 */
#include "source_text.h"

#include <cctype>

namespace korvel::make {

namespace {

bool is_logic_mark(char c) { return c == '{' || c == '}' || c == '(' || c == ')' || c == '!'; }

bool is_blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The byte of the two hexadecimal digits of a \xHH escape at s[i], i moved past them.
char hex_escape(std::string_view s, size_t& i, const token& t) {
    // Gives -1 past the end of the text as well as for a character that is no hexadecimal digit,
    // so an escape cut short is caught by the same test.
    const auto digit = [&](size_t k) -> int {
        if (k >= s.size() || !std::isxdigit(static_cast<unsigned char>(s[k]))) return -1;
        const char c = char(std::tolower(static_cast<unsigned char>(s[k])));
        return c <= '9' ? c - '0' : c - 'a' + 10;
    };
    const int high = digit(i), low = digit(i + 1);
    if (high < 0 || low < 0) t.fail("\\x needs two hexadecimal digits, as in \\x1b");
    i += 2;
    return char(high * 16 + low);
}

}  // namespace

compile_error::compile_error(const std::string& file_name, int line_number, int column_number,
                             const std::string& text)
    : std::runtime_error(file_name + ":" + std::to_string(line_number) + ":" + std::to_string(column_number) + ": " +
                         text),
      file(file_name),
      line(line_number),
      column(column_number),
      message(text) {}

// Looks at the first character only: "8x" passes here and is refused by number_of(), while "-5" is
// not a number at all.
bool token::is_number() const {
    return !quoted && !text.empty() && std::isdigit(static_cast<unsigned char>(text[0]));
}

// Needs file to be set, as tokenize() does for every token it makes.
void token::fail(const std::string& message) const { throw compile_error(*file, line, column, message); }

std::vector<token> tokenize(std::string_view s, const std::string& file, punctuation marks) {
    // One copy of the name shared by all the tokens, so they stay valid after the caller's string
    // is gone.
    const auto name = std::make_shared<const std::string>(file);
    std::vector<token> tokens;
    int line = 1;
    size_t line_start = 0;
    size_t i = 0;
    const bool logic = marks == punctuation::logic;
    while (i < s.size()) {
        const char c = s[i];
        // Counts bytes from 1, so a tab is one column.
        const int column = int(i - line_start) + 1;
        if (c == '\n') {
            ++line;
            line_start = ++i;
        } else if (is_blank(c)) {
            ++i;
        } else if (c == '#') {
            while (i < s.size() && s[i] != '\n') ++i;
        } else if (c == '"') {
            // Made before the text is read, so that errors inside it point at the opening quote.
            token t{"", name, line, column, true};
            ++i;
            while (i < s.size() && s[i] != '"' && s[i] != '\n') {
                char k = s[i++];
                if (k == '\\' && i < s.size() && s[i] != '\n') {
                    k = s[i++];
                    if (k == 'n') k = '\n';
                    if (k == 'x') k = hex_escape(s, i, t);
                }
                t.text += k;
            }
            if (i >= s.size() || s[i] != '"') t.fail("the quoted text is not closed on its line");
            ++i;
            tokens.push_back(std::move(t));
        } else if (logic && is_logic_mark(c)) {
            tokens.push_back({std::string(1, c), name, line, column});
            ++i;
        } else if (logic && (c == '&' || c == '|') && i + 1 < s.size() && s[i + 1] == c) {
            tokens.push_back({std::string(2, c), name, line, column});
            i += 2;
        } else {
            // The branches above have taken every character that stops this loop, so it moves on
            // by at least one. In the logic language a&&b splits into three tokens, while a single
            // & stays inside its word.
            const size_t start = i;
            while (i < s.size() && !is_blank(s[i]) && s[i] != '"' &&
                   !(logic && (is_logic_mark(s[i]) ||
                               ((s[i] == '&' || s[i] == '|') && i + 1 < s.size() && s[i + 1] == s[i]))))
                ++i;
            tokens.push_back({std::string(s.substr(start, i - start)), name, line, column});
        }
    }
    return tokens;
}

std::vector<std::vector<token>> token_lines(std::string_view source, const std::string& file) {
    std::vector<std::vector<token>> lines;
    int current = 0;
    for (token& t : tokenize(source, file, punctuation::none)) {
        // A new entry starts only when a token's line differs from the last one's, so no entry is
        // ever empty and callers may use its first token unchecked.
        if (lines.empty() || t.line != current) lines.emplace_back();
        current = t.line;
        lines.back().push_back(std::move(t));
    }
    return lines;
}

long number_of(const token& t, long min, long max, const std::string& what) {
    if (!t.is_number()) t.fail("expected " + what + ", found \"" + t.text + "\"");
    long value = 0;
    size_t used = 0;
    try {
        // Base 0 accepts the 0x prefix: 0x1F gives 31. A value too large for a long throws, and is
        // reported as a compile_error like other bad numbers.
        value = std::stol(t.text, &used, 0);
    } catch (const std::exception&) {
        t.fail("\"" + t.text + "\" is not a number");
    }
    // Catches trailing characters: "8x" converts to 8 but uses one character of two.
    if (used != t.text.size()) t.fail("\"" + t.text + "\" is not a number");
    if (value < min || value > max)
        t.fail(what + " must be " + std::to_string(min) + " to " + std::to_string(max) + ", not " + t.text);
    return value;
}

void check_resource_size(const bytes& resource, const std::string& file, int line) {
    // A resource of exactly MAX_RESOURCE bytes still passes.
    if (resource.size() > MAX_RESOURCE)
        throw compile_error(file, line, 1,
                            "the resource is " + std::to_string(resource.size()) + " bytes, more than the " +
                                std::to_string(MAX_RESOURCE) + " a game file can hold");
}

}  // namespace korvel::make
