// Shared set-up of the sound tests: a fresh start with the game's
// sound on (flag 9), and the sequencer driven tick by tick as a driver would.
#pragma once

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "sound/sound.h"
#include "sound/synth.h"
#include "support/fresh_start.h"
#include "support/sound_fixture.h"

namespace korvel {

class sound_test : public ::testing::Test {
protected:
    void SetUp() override {
        start_fresh();
        set_flag(9, 1);
    }

    // n ticks, each followed by its block.
    static void run_ticks(int n) {
        for (int i = 0; i < n; ++i) {
            sound_tick();
            mix_block();
        }
    }

    // The tick (from 1) in which the flag was set, or -1 within the limit.
    static int flag_tick(int flag, int limit = 1000) {
        for (int tick = 1; tick <= limit; ++tick) {
            run_ticks(1);
            if (get_flag(flag)) return tick;
        }
        return -1;
    }

    static const sound_channel& channel(int c) { return synth().channels[size_t(c)]; }
};

}  // namespace korvel
