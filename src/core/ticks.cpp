/*
 * Keeps a single process-wide tick count for callers to raise, read and zero.
 */
#include "core/ticks.h"

namespace korvel {

namespace {
uint64_t ticks = 0;
}

void count_tick() { ++ticks; }
uint64_t ticks_counted() { return ticks; }

void reset_tick_count() { ticks = 0; }

}  // namespace korvel
