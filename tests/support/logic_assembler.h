// A small assembler that turns readable script text into a complete logic
// resource: the bytecode, then the message section with its texts
// enciphered as in the game files. Command names and argument counts come
// from the interpreter's own command table.
//
// Syntax. Tokens are separated by blanks or newlines; '#' starts a comment
// that runs to the end of the line. Numbers are decimal or 0x hexadecimal.
//
//   NAME ARG ...             an action (assignn 30 5, print 1, return); it
//                            takes exactly the table's number of arguments
//   if COND { ... }          an IF block; blocks nest
//   if COND { ... } else { ... }
//   label NAME               names the offset of what follows
//   goto NAME                a jump (0xFE) to a label, forwards or backwards
//   byte N ...               raw bytes, for code no script would contain
//   message N "TEXT"         message N (1..255); \" \\ and \n escape
//
//   COND   := FACTOR && FACTOR ...          every factor must hold
//   FACTOR := TEST | ( TEST || TEST ... )   an OR group
//   TEST   := NAME ARG ...                  a test of the test table
//           | said WORD ...                 said with every number that follows
//           | ! TEST                        each ! writes a NOT byte
//   A ! in front of ( writes NOT before the OR byte, which the bytecode
//   allows and the evaluator applies to the group's first test.
//
// Example:
//   assignn 30 5
//   if equaln 30 5 && !isset 4 { increment 30 } else { decrement 30 }
//   if (isset 1 || isset 2) && said 20 9999 { print 1 }
//   label top
//   goto top
//   message 1 "Hello"
//
// Mistakes in the script throw std::runtime_error naming the line.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace korvel {

// The logic resource as a game's volume holds it (without the volume header
// and without the loader's padding).
std::vector<uint8_t> assemble_logic(std::string_view source);

}  // namespace korvel
