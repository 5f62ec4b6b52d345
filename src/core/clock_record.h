// The two clocks of a run: the driver's ticks, and the game clock's
// twentieths of a second towards the next second of variable 11.
#pragma once

#include <cstdint>

namespace korvel {

struct clock_record {
    uint64_t ticks = 0;       // ticks counted since the run began (ticks.h)
    uint32_t game_ticks = 0;  // 0..20 since the last second (game_clock.h)
};

}  // namespace korvel
