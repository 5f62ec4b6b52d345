// What the authoring compilers share: the error that names a place in a
// source file, and the tokenizer of their text formats.
//
// Tokens are separated by blanks; a '#' that begins a word starts a comment
// that runs to the end of the line (inside a word, as in f#4, it is part of
// it); "..." is a quoted text in which \" \\ \n and \xHH (a byte) are escapes.
// The logic language also has the single characters { } ( ) ! and the pairs
// && ||, which end a word wherever they stand.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::make {

using bytes = std::vector<uint8_t>;

// A mistake in a source: what() is "FILE:LINE:COLUMN: MESSAGE".
class compile_error : public std::runtime_error {
public:
    compile_error(const std::string& file, int line, int column, const std::string& message);
    const std::string file;
    const int line;
    const int column;
    const std::string message;
};

struct token {
    std::string text;
    std::shared_ptr<const std::string> file;  // the source's name
    int line = 1;
    int column = 1;
    bool quoted = false;

    bool is(std::string_view word) const { return !quoted && text == word; }
    bool is_number() const;
    [[noreturn]] void fail(const std::string& message) const;
};

enum class punctuation { none, logic };

// The tokens of source, each knowing its file, line and column.
std::vector<token> tokenize(std::string_view source, const std::string& file, punctuation marks);

// The tokens split into lines (a line with only blanks or a comment has none).
std::vector<std::vector<token>> token_lines(std::string_view source, const std::string& file);

// A decimal or 0x hexadecimal number from min to max, or a compile_error.
long number_of(const token& t, long min, long max, const std::string& what);

// Checks that a compiled resource fits the 16-bit sizes of the game files.
void check_resource_size(const bytes& resource, const std::string& file, int line);

// A resource can be at most this long (the volumes' 16-bit length).
constexpr size_t MAX_RESOURCE = 65535;

}  // namespace korvel::make
