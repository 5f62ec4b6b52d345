// The input is a layout byte and the resource files of a game. Bit 0 of the
// layout clear: a version 2 game, logdir, picdir, viewdir, snddir and
// vol.0; set: a version 3 one, fzdir and fzvol.0. Each file is a 16-bit
// little-endian length and that many bytes, but for the last volume
// (vol.1, fzvol.1), which is the rest. They are written into a game folder
// made once for the run, the folder is detected and its directories read,
// and the resources they name are loaded (expanded, decoded, prepared) and
// unloaded again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/fuzz_common.h"
#include "core/game_state.h"
#include "core/status.h"
#include "resources/resource_loader.h"
#include "support/temp_dir.h"

using namespace korvel;

namespace {

const std::vector<std::string> V2_FILES = {"logdir", "picdir", "viewdir", "snddir", "vol.0", "vol.1"};
const std::vector<std::string> V3_FILES = {"fzdir", "fzvol.0", "fzvol.1"};
constexpr int TYPES[] = {RES_LOGIC, RES_PICTURE, RES_VIEW, RES_SOUND};
// Each load opens a volume; a directory names up to 256 entries of a type.
constexpr int MAX_LOADS = 48;

std::unique_ptr<test::temp_dir> folder;

void write_files(const std::vector<std::string>& files, const uint8_t* data, size_t size) {
    // The other layout's files would change what is detected.
    for (const auto& entry : std::filesystem::directory_iterator(folder->str())) std::filesystem::remove(entry);
    size_t pos = 0;
    for (size_t f = 0; f < files.size(); ++f) {
        size_t length = size - pos;
        if (f + 1 < files.size()) {
            const size_t announced = pos + 2 <= size ? data[pos] | size_t(data[pos + 1]) << 8 : 0;
            pos = std::min(pos + 2, size);
            length = std::min(announced, size - pos);
        }
        std::ofstream(folder->file(files[f]), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data + pos), std::streamsize(length));
        pos += length;
    }
}

// A picture is handed over whole with its zero padding, or not at all. A
// version 2 picture is as long as its directory says; a version 3 one may
// have been unpacked from nibbles.
void check_picture(int n, int status, bool version_3) {
    const resource_buffer& data = state.pictures[size_t(n)].data;
    const dir_entry& entry = state.dir_pic[size_t(n)];
    if (status != STATUS_OK) {
        if (!data.empty() || (entry.entry_flags & ENTRY_LOADED)) std::abort();
        return;
    }
    if (data.size() < RESOURCE_PADDING || (!version_3 && data.size() != entry.length + RESOURCE_PADDING))
        std::abort();
    if (std::any_of(data.end() - RESOURCE_PADDING, data.end(), [](uint8_t b) { return b != 0; })) std::abort();
}

void load_all(resource_loader& loader, bool version_3) {
    int loads = 0;
    for (const int type : TYPES) {
        for (int n = 0; n < 256 && loads < MAX_LOADS; ++n) {
            if (directory_entry(type, n)->vol_offset == NO_RESOURCE_OFFSET) continue;
            ++loads;
            const int status = loader.load(type, n);
            if (type == RES_PICTURE) check_picture(n, status, version_3);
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
    if (size == 0) return 0;
    fuzz::start_input();
    const bool version_3 = data[0] & 1;
    write_files(version_3 ? V3_FILES : V2_FILES, data + 1, size - 1);
    resource_loader& loader = version_3 ? v3_loader() : v2_loader();
    if (loader.detect(folder->str()) != STATUS_OK || loader.init() != STATUS_OK) return 0;
    load_all(loader, version_3);
    return 0;
}
