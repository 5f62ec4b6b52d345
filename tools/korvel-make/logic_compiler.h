// The logic compiler: readable script text to a complete logic resource,
// the bytecode followed by the message section with its texts enciphered
// as in the game files. Command names and argument counts come from the
// interpreter's own command table.
//
// Tokens are separated by blanks or newlines; '#' starts a comment that runs
// to the end of the line. Numbers are decimal or 0x hexadecimal.
//
//   NAME ARG ...             an action (assignn v30 5, print "Hi", return);
//                            it takes exactly the table's number of
//                            arguments, on the line of its name
//   if COND { ... }          an IF block; blocks nest
//   if COND { ... } else { ... }      and  else if COND { ... }
//   label NAME               names the offset of what follows
//   goto NAME                a jump (0xFE) to a label, forwards or backwards
//   byte N ...               raw bytes, for code no script would contain
//   message N "TEXT"         message N (1..255); \" \\ \n and \xHH escape
//   define NAME VALUE        NAME stands for VALUE from here on: a number,
//                            or a variable v30, flag f40, message m2,
//                            object o1, item i3, string s0, controller c5
//   include "FILE"           the statements of another file (its defines,
//                            usually), named relative to this one
//
// Every argument has the kind the command table gives it: a number (5 or
// 0x1F) where a number is asked, vN for a variable, fN a flag, oN an
// animated object, iN an inventory item, sN a string, cN a controller, and
// for a message mN or a quoted text, which becomes a message of the logic
// (the same text, the same message), so `print "Hello."` needs no message
// line. A defined name has the kind of its value.
//
//   COND   := FACTOR && FACTOR ...          every factor must hold
//   FACTOR := TEST | ( TEST || TEST ... )   an OR group
//   TEST   := NAME ARG ...                  a test of the test table
//           | said WORD ...                 said with the words of the game's
//                                           word list, or word numbers given
//                                           as numbers or defined names (a
//                                           word of the list wins over a
//                                           defined name); anyword (1) and
//                                           rol, the rest of the line (9999),
//                                           need not be listed
//           | ! TEST                        each ! writes a NOT byte
//   A ! in front of ( writes NOT before the OR byte, which the bytecode
//   allows and the evaluator applies to the group's first test.
//
// Example:
//   define score_given f40
//   if said look tree && !isset score_given { print "An old oak." }
//   if (isset f1 || isset f2) && said 20 rol { print m1 } else if isset f3 { return }
//   message 1 "Hello"
//
// The source is UTF-8 (a byte-order mark is skipped); its texts are
// written in code page 437, the games' font.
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

// A file an include names, as it was read.
struct included_file {
    std::string path;  // as it can be opened, for errors in it
    std::string text;
};

// Where each statement of a compiled logic comes from, and the names its
// source defines: what the game's map holds (korvel.map, game_builder.h).
struct logic_places {
    struct place {
        int offset;  // in the logic's data, where the code starts at 2
        std::string file;
        int line;
    };
    std::vector<place> places;  // in code order
    struct name {
        char kind;  // v f o i s c, as the source writes it
        int number;
        std::string text;
    };
    std::vector<name> names;  // the first name of each number of a kind
};

struct logic_options {
    std::string file = "logic";         // the source's name in errors
    const word_numbers* words = nullptr;  // the dictionary said looks words up in
    // The file of an include (named as in the include, relative to the
    // including file's path), or none when it cannot be read.
    std::function<std::optional<included_file>(const std::string& name, const std::string& from)> read_include;
    // The tests' assembler: a plain number stands for an argument of any
    // kind, and the source's bytes are taken as they are.
    bool any_kind = false;
    // Filled in with the statements' places and the defined names when given.
    logic_places* places = nullptr;
};

// The logic resource as a game's volume holds it (without the volume header).
bytes compile_logic(std::string_view source, const logic_options& options = {});

}  // namespace korvel::make

namespace korvel {

// For tests: a script without includes or word list, whose plain numbers
// stand for arguments of any kind.
inline std::vector<uint8_t> assemble_logic(std::string_view source) {
    make::logic_options options;
    options.any_kind = true;
    return make::compile_logic(source, options);
}

}  // namespace korvel
