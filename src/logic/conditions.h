// IF condition lists and the eighteen tests.
#pragma once

#include <cstdint>

namespace korvel {

int eval_condition(int n);
// One test by code with its argument bytes (said takes its count byte and
// words at args); returns 1 or 0.
int run_test(int code, const uint8_t* args, int args_available);

}  // namespace korvel
