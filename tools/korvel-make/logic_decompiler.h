// The logic decompiler: a logic resource of a game back to korvel-make's
// source, which compiles to the same bytes.
//
// IF blocks become if { } blocks, and an IF block that ends with a jump
// over the code behind it an if { } else { }; other jumps are goto with a
// label where they land. Arguments are written in their kinds (v30, f5,
// o1, ...), messages as quoted texts, the words of said as words of the
// game's word list. Every source is compiled again before it is given
// back: code that does not come out the same (a jump into the middle of an
// instruction, a condition no source can write, bytes no command reads) is
// kept as byte lines, and a logic that cannot be kept even so is refused,
// never given back different.
#pragma once

#include <map>
#include <stdexcept>
#include <string>

#include "logic_compiler.h"
#include "source_text.h"

namespace korvel::make {

// The words the decompiler names word numbers with, and the dictionary
// the source is compiled again with.
struct decompile_words {
    std::map<int, std::string> names;  // word number -> the word written for it
    word_numbers numbers;              // word -> word number
};

// How a logic came back.
enum class decompiled_form { structured, byte_lines };

struct decompiled_logic {
    std::string source;
    decompiled_form form = decompiled_form::structured;
};

// A logic that no source compiles to (its message section is not one the
// compiler writes, or it is cut short).
class not_decompilable : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The logic resource (without its volume header) as source; `title` heads
// it as a comment.
decompiled_logic decompile_logic(const bytes& resource, const decompile_words& words, const std::string& title);

}  // namespace korvel::make
