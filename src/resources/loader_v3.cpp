// The version 3 layout: files named with the game's prefix ("KQ4DIR",
// "KQ4VOL.0"), one combined directory, and volumes whose resources are
// mostly LZW-compressed, with pictures nibble-packed instead.
#include "resources/loader_v3.h"

#include <algorithm>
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
#include "resources/lzw.h"
#include "resources/packed_picture.h"
#include "resources/resource_loader.h"
#include "resources/volume_loader.h"

namespace korvel {

namespace {

constexpr int VERSION_UNLISTED = 0x3149;
constexpr size_t PREFIX_MAX = 8;

// The parts of the combined directory, in the order of its header.
struct dir_part {
    const char* name;
    std::array<dir_entry, 256> game_state::*entries;
};
constexpr dir_part DIR_PARTS[] = {
    {"logic", &game_state::dir_logic},
    {"picture", &game_state::dir_pic},
    {"view", &game_state::dir_view},
    {"sound", &game_state::dir_sound},
};

std::string combined_dir_label() {
    return game_file_label(find_game_file(true, "dir"), std::string(state.file_prefix) + "dir");
}

// Where each part ends: at the next part's offset, or at the end of the
// file for the last one, and never more than 256 entries on. A part whose
// offset lies past the end of the file is empty; offsets out of order are
// said, and the part then runs to the end of the file (256 entries at most).
size_t part_end(const byte_view& file, size_t k, const std::string& label) {
    const size_t start = file.le16(2 * k);
    const size_t limit = std::min(file.size(), start + DIR_PART_MAX);
    if (k + 1 == std::size(DIR_PARTS)) return limit;
    const size_t next = file.le16(2 * (k + 1));
    if (next >= start) return std::min(next, limit);
    console_print("Warning: %s: the %s directory at offset %zu comes after the %s directory at offset %zu\n",
                  label.c_str(), DIR_PARTS[k].name, start, DIR_PARTS[k + 1].name, next);
    return limit;
}

void read_parts(const byte_view& file, const std::string& label) {
    for (size_t k = 0; k < std::size(DIR_PARTS); ++k) {
        const size_t start = file.le16(2 * k);
        const size_t end = part_end(file, k, label);
        if (start > file.size())
            console_print("Warning: %s: the %s directory's offset %zu lies past the end of the file (%zu bytes)\n",
                          label.c_str(), DIR_PARTS[k].name, start, file.size());
        read_dir_part(state.*DIR_PARTS[k].entries, file, start, end > start ? end - start : 0);
    }
}

// Reads the resource an entry points at. The 7-byte header gives the
// expanded and the stored length; bit 7 of its volume byte marks data kept
// as stored (a nibble-packed picture), and so do two equal lengths.
// nibble_packed tells whether bit 7 was set.
std::string read_volume_v3(dir_entry& entry, int type, int number, resource_buffer& out, bool& nibble_packed) {
    volume_place place(entry, true);
    if (std::string problem = place.read_header(VOL_HEADER_SIZE_V3); !problem.empty()) {
        if (place.signature) console_print("ACK! BAD RESOURCE!!!\n");
        return problem;
    }
    const byte_view head(place.header);
    const std::string& label = place.label;
    const std::string& at = place.at;
    game_file& volume = place.volume;
    const uint32_t length = head.le16(3);
    const uint32_t packed_length = head.le16(5);
    nibble_packed = (head.u8(2) & VOL_NOT_COMPRESSED) != 0;
    const bool as_stored = nibble_packed || length == packed_length;
    resource_buffer stored;
    if (!volume.read_at(uint64_t(entry.vol_offset) + VOL_HEADER_SIZE_V3, packed_length, stored) ||
        stored.size() != packed_length) {
        if (!volume.problem().empty()) return label + ": " + volume.problem();
        return label + " ends inside the resource" + at + " (" + std::to_string(packed_length) + " bytes stored)";
    }
    entry.length = length;
    entry.packed_length = packed_length;
    const std::string what = resource_label(type, number);
    if (as_stored) {
        entry.entry_flags &= uint8_t(~ENTRY_EXPANDED);
        stored.resize(packed_length + RESOURCE_PADDING, 0);
        if (type != RES_PICTURE && length != packed_length)
            console_print("Warning: %s: %u bytes stored as they are, but the header says %u\n", what.c_str(),
                          packed_length, length);
        out = std::move(stored);
        return "";
    }
    const lzw_outcome outcome = lzw_expand(byte_view(stored), length, out);
    if (!outcome.error.empty()) {
        out.clear();
        return "the compressed data" + at + " of " + label + " cannot be expanded: " + outcome.error;
    }
    if (!outcome.warning.empty()) console_print("Warning: %s: %s\n", what.c_str(), outcome.warning.c_str());
    entry.entry_flags |= ENTRY_EXPANDED;
    return "";
}

struct v3_resource_loader final : volume_loader {
    v3_resource_loader() { format = 3; }

    int init() override {
        for (const dir_part& part : DIR_PARTS) clear_directory(state.*part.entries);
        const std::string path = find_game_file(true, "dir");
        const std::string label = combined_dir_label();
        console_print("Loading directory: %s\n", label.c_str());
        resource_buffer buffer;
        std::string problem;
        if (const int status = read_whole_file(path, buffer, problem); status != STATUS_OK) {
            const std::string cause = label + ": " + problem;
            console_print("Failed to open \"%s\"\n", label.c_str());
            console_print("Error: %s\n", cause.c_str());
            note_failure(cause);
            return status;
        }
        const byte_view file = resource_data(buffer);
        if (file.size() < COMBINED_DIR_HEADER_SIZE) {
            // Nothing can be found through it; the game then lacks logic 0.
            console_print("Error: %s: %zu bytes, too short for the directory's %zu-byte header\n", label.c_str(),
                          file.size(), COMBINED_DIR_HEADER_SIZE);
            return STATUS_OK;
        }
        read_parts(file, label);
        return STATUS_OK;
    }

    int deinit() override { return STATUS_OK; }

    int detect(const std::string& folder) override {
        state.game_dir = folder;
        std::fill(std::begin(state.file_prefix), std::end(state.file_prefix), '\0');
        if (const std::string problem = folder_problem(folder); !problem.empty()) {
            failure = folder + ": " + problem;
            return STATUS_NO_GAME;
        }
        const std::string volume = find_game_file(true, "*vol.0");
        if (volume.empty()) {
            failure = folder + ": no AGI game here (no LOGDIR, PICDIR, VIEWDIR and SNDDIR, and no *VOL.0)";
            return STATUS_NO_GAME;
        }
        const std::string name = found_name(volume);
        const std::string prefix = name.size() < 5 ? name : name.substr(0, name.size() - 5);
        prefix.copy(state.file_prefix, PREFIX_MAX);
        // A plain VOL.0 without a DIR beside it is a version 2 volume.
        if (prefix.empty() && find_game_file(true, "dir").empty()) {
            failure = folder + ": no AGI game here (VOL.0 without its directories)";
            return STATUS_NO_GAME;
        }
        version = VERSION_UNLISTED;
        return identified(folder, identify_v3());
    }

protected:
    std::string read_volume(dir_entry& entry, int type, int number, resource_buffer& out) override {
        bool nibble_packed = false;
        std::string problem = read_volume_v3(entry, type, number, out, nibble_packed);
        if (!problem.empty() || type != RES_PICTURE || !nibble_packed) return problem;
        std::string unpack_problem;
        out = unpack_picture(std::move(out), entry.packed_length, unpack_problem);
        if (!unpack_problem.empty())
            console_print("Warning: %s: %s\n", resource_label(type, number).c_str(), unpack_problem.c_str());
        return "";
    }
};

}  // namespace

resource_loader& v3_loader() {
    std::shared_ptr<resource_loader>& loader = ctx().resources.v3_loader;
    if (!loader) loader = std::make_shared<v3_resource_loader>();
    return *loader;
}

}  // namespace korvel
