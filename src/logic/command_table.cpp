#include "logic/command_table.h"

namespace korvel {
// Placeholder until the command table lands.
namespace { const agi_command none{"", 0, 0}; }
const agi_command& test_command(int) { return none; }
const agi_command& action_command(int) { return none; }
const agi_command& special_command(int) { return none; }
int find_action(const char*) { return -1; }
void adjust_commands_for_version(int) {}
void reset_command_table() {}
}  // namespace korvel
