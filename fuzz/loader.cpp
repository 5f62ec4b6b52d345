// The input is the resource files of a version 2 game: logdir, picdir,
// viewdir, snddir and vol.0, each as a 16-bit little-endian length and
// that many bytes, then vol.1, the rest. They are written into a game
// folder made once for the run, the folder is detected and its
// directories read, and the resources they name are loaded (decoded,
// prepared) and unloaded again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "common/fuzz_common.h"
#include "core/game_state.h"
#include "core/status.h"
#include "resources/resource_loader.h"
#include "support/temp_dir.h"

using namespace korvel;

namespace {

constexpr const char* FILES[] = {"logdir", "picdir", "viewdir", "snddir", "vol.0", "vol.1"};
constexpr int TYPES[] = {RES_LOGIC, RES_PICTURE, RES_VIEW, RES_SOUND};
// Each load opens a volume; a directory names up to 256 entries of a type.
constexpr int MAX_LOADS = 48;

std::unique_ptr<test::temp_dir> folder;

void write_files(const uint8_t* data, size_t size) {
    size_t pos = 0;
    for (size_t f = 0; f < std::size(FILES); ++f) {
        size_t length = size - pos;
        if (f + 1 < std::size(FILES)) {
            const size_t announced = pos + 2 <= size ? data[pos] | size_t(data[pos + 1]) << 8 : 0;
            pos = std::min(pos + 2, size);
            length = std::min(announced, size - pos);
        }
        std::ofstream(folder->file(FILES[f]), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data + pos), std::streamsize(length));
        pos += length;
    }
}

// A picture is handed over whole with its zero padding, or not at all.
void check_picture(int n, int status) {
    const resource_buffer& data = state.pictures[size_t(n)].data;
    const dir_entry& entry = state.dir_pic[size_t(n)];
    if (status != STATUS_OK) {
        if (!data.empty() || (entry.entry_flags & ENTRY_LOADED)) std::abort();
        return;
    }
    if (data.size() != entry.length + RESOURCE_PADDING) std::abort();
    if (std::any_of(data.end() - RESOURCE_PADDING, data.end(), [](uint8_t b) { return b != 0; })) std::abort();
}

void load_all(resource_loader& loader) {
    int loads = 0;
    for (const int type : TYPES) {
        for (int n = 0; n < 256 && loads < MAX_LOADS; ++n) {
            if (directory_entry(type, n)->vol_offset == NO_RESOURCE_OFFSET) continue;
            ++loads;
            const int status = loader.load(type, n);
            if (type == RES_PICTURE) check_picture(n, status);
        }
    }
    for (const int type : TYPES)
        for (int n = 0; n < 256; ++n) loader.unload(type, n);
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
    write_files(data, size);
    resource_loader& loader = v2_loader();
    if (loader.detect(folder->str()) != STATUS_OK || loader.init() != STATUS_OK) return 0;
    load_all(loader);
    return 0;
}
