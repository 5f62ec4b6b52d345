#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <new>
#include <string>

#include "console/console.h"
#include "core/bytes.h"
#include "core/failure.h"
#include "core/file_read.h"
#include "core/game_state.h"
#include "core/status.h"
#include "driver/identify.h"
#include "graphics/picture.h"
#include "graphics/view.h"
#include "logic/logic.h"
#include "resources/dictionary.h"
#include "resources/file_lookup.h"
#include "resources/game_file.h"
#include "resources/objects_file.h"
#include "resources/resource_loader.h"
#include "sound/sound.h"

namespace korvel {

namespace {

using directory = std::array<dir_entry, 256>;

constexpr size_t DIR_ENTRY_SIZE = 3;
constexpr size_t VOL_HEADER_SIZE = 5;
constexpr uint32_t VOL_SIGNATURE = 0x1234;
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
    for (dir_entry& entry : entries) {
        entry.volume = 255;
        entry.vol_offset = NO_RESOURCE_OFFSET;
    }
    const size_t groups = file.size() / DIR_ENTRY_SIZE;
    if (file.size() % DIR_ENTRY_SIZE != 0)
        console_print("Warning: %s ends inside an entry at offset %zu; the entry is ignored\n", path.c_str(),
                      groups * DIR_ENTRY_SIZE);
    if (groups > entries.size())
        console_print("Warning: %s holds %zu entries; those from offset %zu on are ignored\n", path.c_str(), groups,
                      entries.size() * DIR_ENTRY_SIZE);
    for (size_t k = 0; k < groups && k < entries.size(); ++k) {
        const uint32_t bytes = file.be24(k * DIR_ENTRY_SIZE);
        entries[k].volume = uint8_t(bytes >> 20);
        entries[k].vol_offset = bytes & 0xFFFFF;
    }
    return STATUS_OK;
}

}  // namespace

// The names messages give the resource types, by type number.
constexpr const char* type_names[] = {"resource", "logic", "sound", "view", "picture"};

std::string resource_label(int type, int number) {
    const bool known = type >= RES_LOGIC && type <= RES_PICTURE;
    return std::string(type_names[known ? type : 0]) + " " + std::to_string(number);
}

namespace {

std::string hex(uint32_t value, int digits) {
    char text[12];
    std::snprintf(text, sizeof text, "%0*x", digits, value);
    return text;
}

// Marks an entry absent after its volume failed, so later loads fail at once.
std::string drop_entry(dir_entry& entry, std::string problem) {
    entry.vol_offset = NO_RESOURCE_OFFSET;
    return problem;
}

// Reads the resource an entry points at into a buffer of its data and 32
// zero bytes. A header or data cut short by the end of the volume fails
// rather than handing over a half-filled buffer. The entry is a present one.
// Returns "" or what went wrong, naming the volume.
std::string read_volume_v2(dir_entry& entry, resource_buffer& out) {
    const std::string name = "vol." + std::to_string(entry.volume);
    const std::string path = find_game_file(false, name);
    const std::string label = game_file_label(path, name);
    const std::string at = " at offset " + hex(entry.vol_offset, 5);
    game_file volume(path);
    if (!volume.is_open()) return drop_entry(entry, label + ": " + volume.problem());
    std::vector<uint8_t> header;
    if (entry.vol_offset >= volume.size() || !volume.read_at(entry.vol_offset, VOL_HEADER_SIZE, header)) {
        if (!volume.problem().empty()) return drop_entry(entry, label + ": " + volume.problem());
        return drop_entry(entry, "missing from the volume (offset " + hex(entry.vol_offset, 5) +
                                     " lies past the end of " + label + ")");
    }
    const byte_view head(header);
    if (header.size() < VOL_HEADER_SIZE) return label + " ends inside the resource header" + at;
    if (head.be16(0) != VOL_SIGNATURE) {
        // The short line is the one game authors know; the next names the place.
        console_print("Error: bad signature %04x\n", unsigned(head.be16(0)));
        return "bad signature " + hex(head.be16(0), 4) + at + " of " + label;
    }
    const uint32_t length = head.le16(3);
    if (!volume.read_at(uint64_t(entry.vol_offset) + VOL_HEADER_SIZE, length, out) || out.size() != length) {
        out.clear();
        if (!volume.problem().empty()) return label + ": " + volume.problem();
        return label + " ends inside the resource" + at + " (" + std::to_string(length) + " bytes wanted)";
    }
    entry.length = length;
    out.resize(length + RESOURCE_PADDING, 0);
    return "";
}

// The loader keeps why the read failed, so a run that ends for want of the
// resource can say so.
bool read_resource(int type, int number, resource_buffer& out) {
    dir_entry& entry = *directory_entry(type, number);
    const std::string problem = entry.vol_offset == NO_RESOURCE_OFFSET ? "not in the game's directory"
                                                                       : read_volume_v2(entry, out);
    if (problem.empty()) return true;
    v2_loader().failure = resource_label(type, number) + ": " + problem;
    console_print("Error: %s\n", v2_loader().failure.c_str());
    return false;
}

int load_logic(int n) {
    agi_logic& logic = state.logics[n];
    int status = STATUS_OK;
    if (!(state.dir_logic[n].entry_flags & ENTRY_LOADED)) {
        resource_buffer data;
        if (read_resource(RES_LOGIC, n, data)) {
            logic.data = std::move(data);
            status = decode_logic(n);
        } else {
            status = STATUS_RESOURCE;
        }
        logic.scan_start = 2;
    }
    logic.ip = logic.scan_start;
    return status;
}

// Pictures, views and sounds: read once into their record, then decoded or
// prepared by their own subsystem.
int load_data(int type, int n, resource_buffer& slot) {
    dir_entry& entry = *directory_entry(type, n);
    if (entry.entry_flags & ENTRY_LOADED) return STATUS_OK;
    resource_buffer data;
    if (!read_resource(type, n, data)) return STATUS_RESOURCE;
    slot = std::move(data);
    entry.entry_flags |= ENTRY_LOADED;
    if (type == RES_VIEW) return decode_view(n);
    if (type == RES_SOUND) prepare_sound(n);
    return STATUS_OK;
}

// Why a game folder cannot be looked in, or "".
std::string folder_problem(const std::string& folder) {
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0) return errno == ENOENT ? "missing" : read_problem(errno);
    return S_ISDIR(info.st_mode) ? "" : "is not a folder";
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

struct v2_resource_loader final : resource_loader {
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
        const int status = identify_v2();
        if (status == STATUS_VERSION)
            failure = folder + ": the configuration list sets interpreter version " + version_text(version) +
                      ", which Korvel cannot emulate";
        return status;
    }

    int load(int type, int number) override {
        if (number < 0 || number > 255) return STATUS_RESOURCE;
        // Memory running out here ends the run; the message says what was
        // being loaded.
        try {
            switch (type) {
                case RES_LOGIC: return load_logic(number);
                case RES_PICTURE: return load_data(type, number, state.pictures[number].data);
                case RES_SOUND: return load_data(type, number, state.sounds[number].data);
                case RES_VIEW: return load_data(type, number, state.views[number].resource);
                default: return STATUS_RESOURCE;
            }
        } catch (const std::bad_alloc&) {
            note_failure("out of memory loading " + resource_label(type, number));
            throw;
        }
    }

    int unload(int type, int number) override {
        if (number < 0 || number > 255) return STATUS_RESOURCE;
        switch (type) {
            case RES_LOGIC: unload_logic(number); return STATUS_OK;
            case RES_PICTURE: unload_picture(number); return STATUS_OK;
            case RES_SOUND: unload_sound(number); return STATUS_OK;
            case RES_VIEW: unload_view(number); return STATUS_OK;
            default: return STATUS_RESOURCE;
        }
    }

    int load_objects(const std::string& file_name) override { return korvel::load_objects(file_name); }
    int load_words(const std::string& file_name) override { return load_dictionary(file_name); }
};

}  // namespace

resource_loader& v2_loader() {
    static v2_resource_loader loader;
    return loader;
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
