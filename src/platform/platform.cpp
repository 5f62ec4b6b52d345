#include "platform/platform.h"

namespace korvel {
// Placeholder until the drivers land.
int init_platform() { return 0; }
void close_platform() {}
}  // namespace korvel
