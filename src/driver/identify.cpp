#include "driver/identify.h"

namespace korvel {
// Placeholder: identification is being written.
int identify_v2() { return 0; }
uint32_t file_sum(const std::vector<std::string>&, bool) { return 0; }
int lookup_game(uint32_t) { return 0; }
int setup_version_v2(int, uint32_t) { return 0; }
std::string configuration_path() { return ""; }
}  // namespace korvel
