#include "logic/conditions.h"

namespace korvel {
// Placeholder until the condition evaluator lands.
int eval_condition(int) { return 0; }
int run_test(int, const uint8_t*, int) { return 0; }
}  // namespace korvel
