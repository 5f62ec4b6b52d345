// The tempo: a tone sound's durations count sixtieths of a second in both
// sound modes, as on the hardware the games were written for.
#include <string>
#include <vector>

#include "core/options.h"
#include "sound/sound.h"
#include "sound/sound_test_support.h"
#include "support/sound_analysis.h"

namespace korvel {
namespace {

using test::install_sound;
using test::tone_sound;

constexpr int DONE = 44;

class Tempo : public sound_test {};

// The longest voice lasts N = 90 units (30 + 45 + 15); the others end
// sooner, one of them after a rest. The sound falls silent and its flag is
// set N/60 s after it started: at sample 90 x 22050 / 60 = 33075, in block
// 81 of 410 samples (32800..33209). At one unit a block, the old step, it
// would have ended at sample 36900, in block 91.
TEST_F(Tempo, ASoundOfNUnitsEndsWithItsFlagAtNSixtiethsInBothModes) {
    constexpr int UNITS = 90;
    constexpr long END = UNITS * SAMPLE_RATE / 60;
    const std::vector<uint8_t> bytes =
        tone_sound({{{30, 100, 0}, {45, 150, 0}, {15, 200, 0}}, {{60, 120, 2}}, {{30, 0, 0}, {50, 90, 0}}, {{20, 5, 0}}});
    for (const int mode : {SOUND_MODE_KORVEL, SOUND_MODE_PCJR}) {
        SCOPED_TRACE(mode == SOUND_MODE_PCJR ? "pcjr" : "korvel");
        start_fresh();
        set_flag(9, 1);
        options.sound_mode = mode;
        choose_synthesis();
        install_sound(1, bytes);
        start_sound(1, DONE);
        std::vector<int16_t> out;
        int flag_set = -1;
        for (int block = 1; block <= 100; ++block) {
            run_blocks(1);
            out.insert(out.end(), synth().mix_buffer.begin(), synth().mix_buffer.end());
            if (flag_set < 0 && get_flag(DONE)) flag_set = block;
        }
        EXPECT_EQ(flag_set, int(END / MIX_BLOCK_SAMPLES) + 1);
        EXPECT_FALSE(sound_playing());
        // The synthesis stops at that sample (its wave may pass through 0 a
        // sample or two before); the chip's square wave makes its last edge
        // about there, through the output's filters.
        if (mode == SOUND_MODE_KORVEL) {
            const long last = test::last_sound(out);
            EXPECT_GE(last, END - 4);
            EXPECT_LT(last, END);
        } else {
            EXPECT_NEAR(double(test::last_edge(out, 4, 2000)), double(END), 40);
        }
    }
}

}  // namespace
}  // namespace korvel
