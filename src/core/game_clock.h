// The game clock: while clock_on is set, every 20 ticks make a game second,
// carried into the seconds, minutes, hours and days variables. The poll
// step advances it once a tick, and the executor too when a logic tests
// the seconds in a loop without letting a tick pass.
#pragma once

#include <cstdint>

namespace korvel {

// One tick of the clock; nothing while clock_on is clear.
void advance_clock();

// Ticks towards the next game second: 0 at program start, then 1..20 while
// the clock runs (a new game does not reset it). The cycle's pace reads it.
uint32_t tick_count();

}  // namespace korvel
