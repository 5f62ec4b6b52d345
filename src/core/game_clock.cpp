/*
 * Counts ticks into game seconds and carries them up through the clock variables, stopping at the
 * first that does not overflow.
 */
#include "core/game_clock.h"

#include "core/context.h"
#include "core/game_state.h"
#include "core/reserved.h"

namespace korvel {

namespace {

constexpr uint32_t TICKS_PER_SECOND = 20;

}  // namespace

void advance_clock() {
    if (!state.clock_on) return;
    // The 21st tick makes the first second and leaves the count at 1, so each later second takes
    // 20.
    if (++ctx().clock.game_ticks <= TICKS_PER_SECOND) return;
    ctx().clock.game_ticks -= TICKS_PER_SECOND;
    set_var(VAR_SECONDS, get_var(VAR_SECONDS) + 1);
    if (get_var(VAR_SECONDS) < 60) return;
    set_var(VAR_SECONDS, 0);
    set_var(VAR_MINUTES, get_var(VAR_MINUTES) + 1);
    if (get_var(VAR_MINUTES) < 60) return;
    set_var(VAR_MINUTES, 0);
    set_var(VAR_HOURS, get_var(VAR_HOURS) + 1);
    if (get_var(VAR_HOURS) < 24) return;
    set_var(VAR_HOURS, 0);
    set_var(VAR_DAYS, get_var(VAR_DAYS) + 1);
}

uint32_t tick_count() { return ctx().clock.game_ticks; }

}  // namespace korvel
