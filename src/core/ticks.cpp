/*
 * Adds to and reads the tick count in the context's clock.
 */
#include "core/ticks.h"

#include "core/context.h"

namespace korvel {

void count_tick() { ++ctx().clock.ticks; }
uint64_t ticks_counted() { return ctx().clock.ticks; }

}  // namespace korvel
