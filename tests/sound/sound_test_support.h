// Shared set-up of the sound tests: a fresh start with the game's
// sound on (flag 9); the notes stepped a sixtieth of a second at a time, or
// the output rendered block by block as a driver would.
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

    // n steps of a tone sound's notes, a sixtieth of a second each, without
    // rendering anything (as mix_block steps them, only while a sound plays).
    static void run_steps(int n) {
        for (int i = 0; i < n && synth().sound_end_flag != -1; ++i) step_sequencer();
    }

    // The step (from 1) in which the flag was set, or -1 within the limit.
    static int flag_step(int flag, int limit = 1000) {
        for (int step = 1; step <= limit; ++step) {
            run_steps(1);
            if (get_flag(flag)) return step;
        }
        return -1;
    }

    // n blocks of 410 samples, each after its tick, as a driver renders them.
    static void run_blocks(int n) {
        for (int i = 0; i < n; ++i) {
            sound_tick();
            mix_block();
        }
    }

    // The block (from 1) in which the flag was set, or -1 within the limit.
    static int flag_block(int flag, int limit = 1000) {
        for (int block = 1; block <= limit; ++block) {
            run_blocks(1);
            if (get_flag(flag)) return block;
        }
        return -1;
    }

    static const sound_channel& channel(int c) { return synth().channels[size_t(c)]; }
};

}  // namespace korvel
