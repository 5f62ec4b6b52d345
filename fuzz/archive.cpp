// The input is a zip archive. It is written into a folder made once for
// the run, looked at by its directory's names as the chooser does, and
// opened as a game archive: every member of the game's folder is unpacked,
// then the game in it is detected and its directories read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/fuzz_common.h"
#include "core/status.h"
#include "driver/program.h"
#include "resources/game_archive.h"
#include "resources/resource_access.h"
#include "support/temp_dir.h"

using namespace korvel;

namespace {

std::unique_ptr<test::temp_dir> folder;

// Every file of the game's folder, unpacked: no member comes out longer
// than the bound, and a refusal says why.
void unpack_all(const std::string& inside) {
    for_each_archive_entry(inside, [&](const std::string& name, bool is_folder) {
        if (is_folder) return false;
        std::shared_ptr<const std::vector<uint8_t>> bytes;
        std::string problem;
        const int status = read_archive_member(inside + "/" + name, bytes, problem);
        if (status == STATUS_OK ? bytes->size() > GAME_FILE_MAX : problem.empty()) std::abort();
        return false;
    });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folder = std::make_unique<test::temp_dir>();
    // Identification reads the list of known games from here.
    setenv("XDG_CONFIG_HOME", folder->str().c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start_input();
    const std::string path = folder->file("game.zip");
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    archive_holds_game(path);
    std::string inside;
    std::string problem;
    if (open_game_archive(path, inside, problem) != STATUS_OK) {
        // A refused archive is named in what is said about it.
        if (problem.rfind(path + ": ", 0) != 0) std::abort();
        return 0;
    }
    unpack_all(inside);
    if (detect_game(&path) == STATUS_OK) current_loader()->init();
    close_game_archive();
    return 0;
}
