#include "logic/logic.h"

namespace korvel {
// Placeholder until the logic decoder lands.
int decode_logic(int) { return 5; }
void unload_logic(int) {}
const char* logic_message(const agi_logic&, int) { return nullptr; }
}  // namespace korvel
