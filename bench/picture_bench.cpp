// Decoding speed: every picture of every shared game, drawn with clear into
// both buffers (pic_buffer and hires_buffer are always decoded together).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_commands.h"
#include "core/game_state.h"
#include "core/status.h"
#include "driver/program.h"
#include "graphics/picture.h"
#include "resources/resource_access.h"
#include "resources/resource_loader.h"
#include "shared_games.h"
#include "support/fresh_start.h"

namespace korvel {
namespace {

struct loaded_picture {
    std::string name;
    resource_buffer data;
};

// Reads every picture once, so the benchmark measures decoding only.
std::vector<loaded_picture> load_all_pictures() {
    std::vector<loaded_picture> pictures;
    for (const char* game : {"demoquest", "ltec", "buddhies", "origin", "rita"}) {
        start_fresh();
        register_console_commands();  // the loading lines stay in the log
        std::string folder = (shared_games() / game).string();
        if (detect_game(&folder) != STATUS_OK || current_loader()->init() != STATUS_OK) continue;
        for (int n = 0; n < 256; ++n) {
            if (state.dir_pic[size_t(n)].vol_offset == NO_RESOURCE_OFFSET) continue;
            if (load_resource(RES_PICTURE, n) != STATUS_OK) continue;
            pictures.push_back({std::string(game) + "/" + std::to_string(n), state.pictures[size_t(n)].data});
        }
    }
    return pictures;
}

const std::vector<loaded_picture>& all_pictures() {
    static const std::vector<loaded_picture> pictures = load_all_pictures();
    return pictures;
}

// Picture i of the list becomes loaded picture i (they are fewer than 256).
void install_all(const std::vector<loaded_picture>& pictures) {
    for (size_t i = 0; i < pictures.size() && i < 256; ++i) {
        state.pictures[i].data = pictures[i].data;
        state.dir_pic[i].entry_flags |= ENTRY_LOADED;
    }
}

// One iteration draws one picture; the time per iteration is the time per picture.
void BM_DrawEveryPicture(benchmark::State& run) {
    const auto& pictures = all_pictures();
    if (pictures.empty()) {
        run.SkipWithError("the shared games are not beside the project");
        return;
    }
    install_all(pictures);
    const int count = int(std::min<size_t>(pictures.size(), 256));
    int next = 0;
    for (auto _ : run) {
        benchmark::DoNotOptimize(draw_picture(next, 1));
        next = (next + 1) % count;
    }
    run.counters["pictures"] = double(pictures.size());
}
BENCHMARK(BM_DrawEveryPicture)->Unit(benchmark::kMicrosecond);

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One iteration draws every picture once, each timed on its own; the
// counters give the median over the pictures of each one's median time,
// and the slowest picture's.
void BM_EachPictureTimed(benchmark::State& run) {
    const auto& pictures = all_pictures();
    if (pictures.empty()) {
        run.SkipWithError("the shared games are not beside the project");
        return;
    }
    install_all(pictures);
    const size_t count = std::min<size_t>(pictures.size(), 256);
    std::vector<std::vector<double>> times(count);
    for (auto _ : run) {
        for (size_t n = 0; n < count; ++n) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(draw_picture(int(n), 1));
            times[n].push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::vector<double> medians;
    size_t slowest = 0;
    for (size_t n = 0; n < count; ++n) {
        medians.push_back(median(times[n]));
        if (medians[n] > medians[slowest]) slowest = n;
    }
    run.counters["median_us"] = median(medians);
    run.counters["slowest_us"] = medians[slowest];
    run.SetLabel("slowest: " + pictures[slowest].name);
}
BENCHMARK(BM_EachPictureTimed)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvel
