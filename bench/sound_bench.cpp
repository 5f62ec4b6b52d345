// Renders a long four-voice sound through the sequencer and the mixer, as
// the output drivers do, in Korvel's own synthesis (argument 0) and on the
// PCjr's sound chip (1), and reports how much faster than real time it runs
// (the realtime_factor counter: seconds of sound per second of work).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "console/console.h"
#include "console/console_commands.h"
#include "core/game_state.h"
#include "core/options.h"
#include "sound/sound.h"
#include "sound/synth.h"
#include "support/fresh_start.h"

namespace korvel {
namespace {

constexpr int NOTES_PER_VOICE = 4000;
constexpr int BENCH_SOUND = 7;
constexpr int BENCH_FLAG = 99;

void put_le16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(uint8_t(value & 0xFF));
    out.push_back(uint8_t(value >> 8));
}

// Four busy voices: short notes over a spread of divisors and volumes, with
// a rest now and then so the envelopes pass through every stage.
std::vector<uint8_t> long_sound() {
    std::vector<uint8_t> header, notes;
    for (uint32_t v = 0; v < 4; ++v) {
        put_le16(header, uint32_t(8 + notes.size()));
        for (uint32_t i = 0; i < NOTES_PER_VOICE; ++i) {
            const uint32_t divisor = i % 9 == 8 ? 0 : 40 + (i * 37 + v * 101) % 900;
            put_le16(notes, 2 + (i + v) % 6);
            notes.push_back(uint8_t(divisor >> 4));
            notes.push_back(uint8_t(divisor & 0x0F));
            notes.push_back(uint8_t((i + v) % 8));
        }
        put_le16(notes, 0xFFFF);
        notes.resize(notes.size() + 3, 0);
    }
    for (const uint8_t b : notes) header.push_back(b);  // GCC 12 warns falsely about a range insert
    header.resize(header.size() + RESOURCE_PADDING, 0);
    return header;
}

void BM_RenderFourVoiceSound(benchmark::State& bench) {
    start_fresh();
    register_console_commands();  // the loading lines stay in the log
    set_flag(9, 1);
    options.sound_mode = int32_t(bench.range(0));
    choose_synthesis();
    state.sounds[BENCH_SOUND].data = long_sound();
    state.dir_sound[BENCH_SOUND].entry_flags |= ENTRY_LOADED;
    std::array<int16_t, BUFFER_SAMPLES> buffer = {};
    int64_t samples = 0;
    for (auto _ : bench) {
        if (synth().playing_sound != BENCH_SOUND) start_sound(BENCH_SOUND, BENCH_FLAG);
        fill_output_buffer(synth().mix_buffer.data(), buffer.data());
        benchmark::DoNotOptimize(buffer.data());
        samples += BUFFER_SAMPLES;
    }
    bench.counters["realtime_factor"] =
        benchmark::Counter(double(samples) / SAMPLE_RATE, benchmark::Counter::kIsRate);
    start_fresh();
    register_console_commands();  // the loading lines stay in the log
}
BENCHMARK(BM_RenderFourVoiceSound)->Arg(SOUND_MODE_KORVEL)->Arg(SOUND_MODE_PCJR);

}  // namespace
}  // namespace korvel
