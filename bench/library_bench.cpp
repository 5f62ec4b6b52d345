// Listing a game library: a folder of 10,000 subfolders, each with one
// folder inside and no game (a folder of anything, chosen as the library
// by mistake), walked two levels down.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "driver/game_library.h"
#include "support/fresh_start.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed at the end.
struct scratch {
    fs::path path;
    scratch() {
        std::string name = (fs::temp_directory_path() / "korvel-bench-XXXXXX").string();
        path = mkdtemp(name.data()) ? fs::path(name) : fs::path();
    }
    ~scratch() {
        std::error_code error;
        fs::remove_all(path, error);
    }
};

void BM_LibraryOfTenThousandFolders(benchmark::State& run) {
    start_fresh();
    scratch lib;
    for (int i = 0; i < 10000; ++i) fs::create_directories(lib.path / ("folder" + std::to_string(i)) / "inner");
    for (auto _ : run) {
        const library_listing listing = list_library(lib.path.string());
        benchmark::DoNotOptimize(listing.games.size());
        if (!listing.games.empty() || !listing.problem.empty()) run.SkipWithError("the folders were taken for games");
    }
}
BENCHMARK(BM_LibraryOfTenThousandFolders)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvel
