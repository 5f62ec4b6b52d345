// The logic compiler: readable script text to a complete logic resource,
// the bytecode followed by the message section with its texts enciphered
// as in the game files. Command names and argument counts come from the
// interpreter's own command table.
//
// Tokens are separated by blanks or newlines; '#' starts a comment that runs
// to the end of the line. Numbers are decimal or 0x hexadecimal.
//
//   NAME ARG ...             an action (assignn 30 5, print 1, return); it
//                            takes exactly the table's number of arguments,
//                            on the line of its name
//   if COND { ... }          an IF block; blocks nest
//   if COND { ... } else { ... }      and  else if COND { ... }
//   label NAME               names the offset of what follows
//   goto NAME                a jump (0xFE) to a label, forwards or backwards
//   byte N ...               raw bytes, for code no script would contain
//   message N "TEXT"         message N (1..255); \" \\ and \n escape
//   define NAME N            NAME stands for N from here on: named flags,
//                            variables, objects, items, word numbers
//   include "FILE"           the statements of another file (its defines,
//                            usually), named relative to this one
//
// An argument is a number, a defined name, or a quoted text: the text
// becomes a message of the logic (the same text, the same message) and the
// argument its number, so `print "Hello."` needs no message line.
//
//   COND   := FACTOR && FACTOR ...          every factor must hold
//   FACTOR := TEST | ( TEST || TEST ... )   an OR group
//   TEST   := NAME ARG ...                  a test of the test table
//           | said WORD ...                 said with the words of the game's
//                                           word list, or word numbers given
//                                           as numbers or defined names (a
//                                           word of the list wins over a
//                                           defined name)
//           | ! TEST                        each ! writes a NOT byte
//   A ! in front of ( writes NOT before the OR byte, which the bytecode
//   allows and the evaluator applies to the group's first test.
//
// Example:
//   define score_given 40
//   if said look tree && !isset score_given { print "An old oak." }
//   if (isset 1 || isset 2) && said 20 9999 { print 1 } else if isset 3 { return }
//   message 1 "Hello"
//
// Mistakes throw a compile_error naming the file, line and column.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "source_text.h"

namespace korvel::make {

using word_numbers = std::map<std::string, int>;

struct logic_options {
    std::string file = "logic";         // the source's name in errors
    const word_numbers* words = nullptr;  // the dictionary said looks words up in
    // The text of an included file (named as in the include, relative to
    // the including file's name), or none when it cannot be read.
    std::function<std::optional<std::string>(const std::string& name, const std::string& from)> read_include;
};

// The logic resource as a game's volume holds it (without the volume header).
bytes compile_logic(std::string_view source, const logic_options& options = {});

}  // namespace korvel::make

namespace korvel {

// For tests: a script without includes or word list.
inline std::vector<uint8_t> assemble_logic(std::string_view source) { return make::compile_logic(source); }

}  // namespace korvel
