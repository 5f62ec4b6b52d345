// The version 2 layout: four directory files and plain volumes.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/context.h"
#include "core/failure.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/status.h"
#include "resources/file_lookup.h"
#include "resources/game_file.h"
#include "resources/identify.h"
#include "resources/resource_loader.h"
#include "resources/volume_loader.h"

namespace korvel {

namespace {

using directory = std::array<dir_entry, 256>;

constexpr size_t DIR_ENTRY_SIZE = 3;
constexpr size_t VOL_HEADER_SIZE = 5;
constexpr int VERSION_UNLISTED = 0x2917;

// Fills the 256 entries from a version 2 directory file: 3 bytes per entry,
// the volume in the high nibble and a 20-bit offset. Entries the file does
// not reach stay absent; bytes past the 256th entry are not ours to read.
int read_directory(directory& entries, const char* name) {
    const std::string path = find_game_file(false, name);
    console_print("Loading directory: %s\n", path.c_str());
    resource_buffer buffer;
    std::string problem;
    if (const int status = read_whole_file(path, buffer, problem); status != STATUS_OK) {
        // Without all four directories the game cannot be loaded.
        const std::string cause = game_file_label(path, name) + ": " + problem;
        console_print("Error: %s\n", cause.c_str());
        note_failure(cause);
        return status;
    }
    const byte_view file = resource_data(buffer);
    const size_t groups = file.size() / DIR_ENTRY_SIZE;
    if (file.size() % DIR_ENTRY_SIZE != 0)
        console_print("Warning: %s ends inside an entry at offset %zu; the entry is ignored\n", path.c_str(),
                      groups * DIR_ENTRY_SIZE);
    if (groups > entries.size())
        console_print("Warning: %s holds %zu entries; those from offset %zu on are ignored\n", path.c_str(), groups,
                      entries.size() * DIR_ENTRY_SIZE);
    read_dir_part(entries, file, 0, file.size());
    return STATUS_OK;
}

// Reads the resource an entry points at into a buffer of its data and 32
// zero bytes. A header or data cut short by the end of the volume fails
// rather than handing over a half-filled buffer. The entry is a present one.
// Returns "" or what went wrong, naming the volume.
std::string read_volume_v2(dir_entry& entry, resource_buffer& out) {
    volume_place place(entry, false);
    if (std::string problem = place.read_header(VOL_HEADER_SIZE); !problem.empty()) {
        // The short line is the one game authors know; the next names the place.
        if (place.signature) console_print("Error: bad signature %04x\n", unsigned(place.signature));
        return problem;
    }
    const uint32_t length = byte_view(place.header).le16(3);
    if (!place.volume.read_at(uint64_t(entry.vol_offset) + VOL_HEADER_SIZE, length, out) || out.size() != length) {
        out.clear();
        if (!place.volume.problem().empty()) return place.label + ": " + place.volume.problem();
        return place.label + " ends inside the resource" + place.at + " (" + std::to_string(length) +
               " bytes wanted)";
    }
    entry.length = length;
    out.resize(length + RESOURCE_PADDING, 0);
    return "";
}

// "A is missing", "A and B are missing", "A, B and C are missing", with the
// folder left out of each name.
std::string missing_list(const std::vector<std::string>& labels) {
    std::string list;
    for (size_t i = 0; i < labels.size(); ++i) {
        if (i > 0) list += i + 1 == labels.size() ? " and " : ", ";
        list += labels[i].substr(labels[i].rfind('/') + 1);
    }
    return list + (labels.size() == 1 ? " is missing" : " are missing");
}

struct v2_resource_loader final : volume_loader {
    v2_resource_loader() { format = 2; }

    int init() override {
        if (int status = read_directory(state.dir_logic, "logdir")) return status;
        if (int status = read_directory(state.dir_pic, "picdir")) return status;
        if (int status = read_directory(state.dir_view, "viewdir")) return status;
        return read_directory(state.dir_sound, "snddir");
    }

    int deinit() override { return STATUS_OK; }

    int detect(const std::string& folder) override {
        state.game_dir = folder;
        if (const std::string problem = folder_problem(folder); !problem.empty()) {
            failure = folder + ": " + problem;
            return STATUS_NO_GAME;
        }
        std::vector<std::string> missing;
        for (const char* name : {"logdir", "picdir", "viewdir", "snddir"}) {
            if (!file_present(find_game_file(false, name))) missing.push_back(game_file_label("", name));
        }
        if (!missing.empty()) {
            failure = folder + ": no AGI game here (" + missing_list(missing) + ")";
            return STATUS_NO_GAME;
        }
        version = VERSION_UNLISTED;
        return identified(folder, identify_v2());
    }

protected:
    std::string read_volume(dir_entry& entry, int, int, resource_buffer& out) override {
        return read_volume_v2(entry, out);
    }
};

}  // namespace

resource_loader& v2_loader() {
    std::shared_ptr<resource_loader>& loader = ctx().resources.v2_loader;
    if (!loader) loader = std::make_shared<v2_resource_loader>();
    return *loader;
}

dir_entry* directory_entry(int type, int number) {
    if (number < 0 || number > 255) return nullptr;
    switch (type) {
        case RES_LOGIC: return &state.dir_logic[number];
        case RES_SOUND: return &state.dir_sound[number];
        case RES_VIEW: return &state.dir_view[number];
        case RES_PICTURE: return &state.dir_pic[number];
        default: return nullptr;
    }
}

}  // namespace korvel
