// IF condition lists and the eighteen tests.
#pragma once

#include <cstdint>
#include <vector>

namespace korvel {

// Evaluates the condition list at ip of logic n and leaves ip at the IF
// block (result 1) or behind it (result 0). A list or block that runs past
// the code is reported and leaves ip at the end of the code.
int eval_condition(int n);
// One test by code with its argument bytes (said takes its count byte and
// words at args); returns 1 or 0. Too few bytes, or an object or string
// number beyond its table, give 0 with a console line.
int run_test(int code, const uint8_t* args, int args_available);

// Where the statements of loaded logic n begin, read from the start of its
// code as written: actions, IFs (the condition list and block length
// included), ELSEs and returns, which are where the executor stops for a
// break; the tests inside a condition list are no such place. The reading
// ends at a code no statement starts with. Empty when n is not loaded.
std::vector<int32_t> statement_offsets(int n);

// The word number a said pattern takes for any one word, and for the rest
// of the line.
constexpr uint16_t SAID_ANY_WORD = 1;
constexpr uint16_t SAID_REST_OF_LINE = 9999;

}  // namespace korvel
