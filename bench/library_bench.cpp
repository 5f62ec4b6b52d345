// Listing a game library: a folder of 10,000 subfolders, each with one
// folder inside and no game (a folder of anything, chosen as the library
// by mistake), walked two levels down; and a folder of 50 zip archives of
// 100,000 members each, no game among them, in the chooser and the library.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "resources/game_library.h"
#include "support/fresh_start.h"
#include "ui/folder_chooser.h"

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

constexpr int CROWDED_ZIPS = 50;
constexpr int CROWDED_MEMBERS = 100000;

// One archive of empty members written with libzip, copied for the rest.
bool make_crowded_zips(const fs::path& folder) {
    const fs::path first = folder / "crowd0.zip";
    int error = 0;
    zip_t* zip = zip_open(first.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) return false;
    for (int i = 0; i < CROWDED_MEMBERS; ++i) {
        zip_source_t* empty = zip_source_buffer(zip, nullptr, 0, 0);
        const std::string name = "f" + std::to_string(i % 100) + "/m" + std::to_string(i);
        if (!empty || zip_file_add(zip, name.c_str(), empty, 0) < 0) {
            zip_discard(zip);
            return false;
        }
    }
    if (zip_close(zip) != 0) return false;
    std::error_code copy_error;
    for (int i = 1; i < CROWDED_ZIPS; ++i)
        fs::copy_file(first, folder / ("crowd" + std::to_string(i) + ".zip"), copy_error);
    return !copy_error;
}

void BM_ChooserOfFiftyCrowdedZips(benchmark::State& run) {
    start_fresh();
    scratch lib;
    if (!make_crowded_zips(lib.path)) run.SkipWithError("the archives cannot be written");
    for (auto _ : run) {
        folder_chooser chooser;
        enter_folder(chooser, lib.path.string());
        benchmark::DoNotOptimize(chooser.rows.size());
    }
}
BENCHMARK(BM_ChooserOfFiftyCrowdedZips)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LibraryOfFiftyCrowdedZips(benchmark::State& run) {
    start_fresh();
    scratch lib;
    if (!make_crowded_zips(lib.path)) run.SkipWithError("the archives cannot be written");
    for (auto _ : run) {
        const library_listing listing = list_library(lib.path.string());
        benchmark::DoNotOptimize(listing.games.size());
    }
}
BENCHMARK(BM_LibraryOfFiftyCrowdedZips)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace korvel
