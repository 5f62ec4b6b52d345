// The ticks the platform driver has let pass. Every driver's wait_tick counts
// its tick here, so code that must know whether time went by (the executor,
// watching for a logic that never waits) asks the driver's own count instead
// of trusting each caller of wait_tick to report it.
#pragma once

#include <cstdint>

namespace korvel {

void count_tick();
uint64_t ticks_counted();

}  // namespace korvel
