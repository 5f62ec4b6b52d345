// The input is a sound resource behind one byte of settings: bit 0 clear
// turns the game's sound flag (9) on, bit 1 turns the envelopes off, bit 2
// plays it on the PCjr's sound chip. The
// sound is prepared as the loader would, started, and mixed buffer by
// buffer until it ends or has played a few seconds; then it is unloaded.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "common/fuzz_common.h"
#include "core/game_state.h"
#include "sound/sound.h"
#include "sound/synth.h"

using namespace korvel;

namespace {

constexpr int SOUND = 3;
constexpr int END_FLAG = 99;
// About 11 sixtieths a buffer: notes may last 65534, so a run is cut here.
constexpr int MAX_BUFFERS = 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzz::start_input();
    set_flag(9, (data[0] & 1) == 0);
    synth().envelopes_on = (data[0] & 2) == 0;
    synth().chip = (data[0] & 4) != 0;
    state.sounds[SOUND].data = fuzz::padded(data + 1, size - 1);
    state.dir_sound[SOUND].entry_flags |= ENTRY_LOADED;
    prepare_sound(SOUND);
    start_sound(SOUND, END_FLAG);
    const bool started = synth().playing_sound == SOUND;
    std::array<int16_t, BUFFER_SAMPLES> out;
    for (int b = 0; b < MAX_BUFFERS && synth().playing_sound == SOUND; ++b)
        fill_output_buffer(synth().mix_buffer.data(), out.data());
    // A game waits for this flag: a sound that has ended must have set it.
    if (started && synth().playing_sound != SOUND && !get_flag(END_FLAG)) std::abort();
    unload_sound(SOUND);
    return 0;
}
