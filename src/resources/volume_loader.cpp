/*
 * Carries out loading for both file layouts: it reads directory parts into entries, checks the
 * header of a resource in its volume, and moves the bytes into the record of their type. load
 * picks the path by type, read_resource fetches the bytes through read_volume, and decode_loaded
 * then hands them to the decoder. Problems travel as strings, where an empty one means success,
 * until read_resource turns them into the loader's failure text. The directory entries in state
 * are shared by these steps, which mark them as loaded or drop them.
 */
#include "resources/volume_loader.h"

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <new>

#include "core/failure.h"
#include "core/file_read.h"
#include "core/file_system.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/status.h"
#include "resources/dictionary.h"
#include "resources/file_lookup.h"
#include "resources/game_archive.h"
#include "resources/identify.h"
#include "resources/objects_file.h"
#include "resources/resource_access.h"
#include "resources/resource_loader.h"

namespace korvel {

namespace {

// The names messages give the resource types, by type number.
constexpr const char* type_names[] = {"resource", "logic", "sound", "view", "picture"};

}  // namespace

// An unknown type takes row 0, so type 9 with number 5 reads "resource 5".
std::string resource_label(int type, int number) {
    const bool known = type >= RES_LOGIC && type <= RES_PICTURE;
    return std::string(type_names[known ? type : 0]) + " " + std::to_string(number);
}

// digits is a minimum width: 0x1f with 5 digits gives "0001f". The buffer has room for the 8
// digits a 32-bit value can need.
std::string hex_text(uint32_t value, int digits) {
    char text[12];
    std::snprintf(text, sizeof text, "%0*x", digits, value);
    return text;
}

// Marks the entry as having no resource, so a later read_resource reports it as not in the
// directory without trying the volume again. The problem text is built before the call and can
// still quote the old offset.
std::string drop_entry(dir_entry& entry, std::string problem) {
    entry.vol_offset = NO_RESOURCE_OFFSET;
    return problem;
}

namespace {

constexpr uint32_t VOL_SIGNATURE = 0x1234;
constexpr size_t DIR_ENTRY_SIZE = 3;

std::string volume_path(const dir_entry& entry, bool use_prefix) {
    return find_game_file(use_prefix, "vol." + std::to_string(entry.volume));
}

std::string volume_name(const dir_entry& entry, bool use_prefix) {
    return (use_prefix ? std::string(state.file_prefix) : "") + "vol." + std::to_string(entry.volume);
}

}  // namespace

// The offset is put into words here, while the entry still has it; read_header may drop the entry
// later.
volume_place::volume_place(dir_entry& e, bool use_prefix)
    : entry(e),
      label(game_file_label(volume_path(e, use_prefix), volume_name(e, use_prefix))),
      at(" at offset " + hex_text(e.vol_offset, 5)),
      volume(volume_path(e, use_prefix)) {}

// Returns "" when the header is whole and its signature matches. An unreadable volume or an offset
// past its end drops the entry, while a cut header or a wrong signature leaves it in place.
std::string volume_place::read_header(size_t header_size) {
    if (!volume.is_open()) return drop_entry(entry, label + ": " + volume.problem());
    if (entry.vol_offset >= volume.size() || !volume.read_at(entry.vol_offset, header_size, header)) {
        if (!volume.problem().empty()) return drop_entry(entry, label + ": " + volume.problem());
        return drop_entry(entry, "missing from the volume (offset " + hex_text(entry.vol_offset, 5) +
                                     " lies past the end of " + label + ")");
    }
    if (header.size() < header_size) return label + " ends inside the resource header" + at;
    const byte_view head(header);
    if (head.be16(0) == VOL_SIGNATURE) return "";
    // Kept for the caller, which can then tell a wrong signature from the other problems.
    signature = head.be16(0);
    return "bad signature " + hex_text(signature, 4) + at + " of " + label;
}

void clear_directory(std::array<dir_entry, 256>& entries) {
    for (dir_entry& entry : entries) {
        entry.volume = 255;
        entry.vol_offset = NO_RESOURCE_OFFSET;
    }
}

// Entries are cleared first, so those the part does not reach stay without a resource. Reading
// stops at the first entry the file does not hold in full.
void read_dir_part(std::array<dir_entry, 256>& entries, const byte_view& file, size_t offset, size_t length) {
    clear_directory(entries);
    // Bytes left over after the last whole entry are ignored: a length of 10 gives 3 entries.
    const size_t groups = std::min(length / DIR_ENTRY_SIZE, entries.size());
    for (size_t k = 0; k < groups; ++k) {
        if (!file.has(offset + k * DIR_ENTRY_SIZE, DIR_ENTRY_SIZE)) break;
        const uint32_t bytes = file.be24(offset + k * DIR_ENTRY_SIZE);
        // The top 4 bits are the volume and the low 20 the offset: bytes 21 23 45 give volume 2,
        // offset 0x12345.
        entries[k].volume = uint8_t(bytes >> 20);
        entries[k].vol_offset = bytes & 0xFFFFF;
    }
}

std::string folder_problem(const std::string& folder) {
    switch (archive_lookup(folder)) {
    case archive_entry::none: break;
    case archive_entry::folder: return "";
    case archive_entry::missing: return "missing";
    case archive_entry::file: return "is not a folder";
    }
    // Reached only when the archive lookup has no answer for the folder, so the archive takes
    // precedence over the disk.
    const file_info info = file_status(folder);
    if (info.kind == file_kind::missing) return info.error == ENOENT ? "missing" : read_problem(info.error);
    return info.kind == file_kind::folder ? "" : "is not a folder";
}

// Hands the status back unchanged, so a caller can return through it; only STATUS_VERSION writes a
// failure text.
int volume_loader::identified(const std::string& folder, int status) {
    if (status == STATUS_VERSION)
        failure = folder + ": the configuration list sets interpreter version " + version_text(version) +
                  ", which Korvel cannot emulate";
    return status;
}

// The loader keeps why the read failed, so a run that ends for want of the
// resource can say so.
bool volume_loader::read_resource(int type, int number, resource_buffer& out) {
    // The pointer is not checked: callers must pass a known type, as load does by its switch.
    dir_entry& entry = *directory_entry(type, number);
    const std::string problem = entry.vol_offset == NO_RESOURCE_OFFSET ? "not in the game's directory"
                                                                       : read_volume(entry, type, number, out);
    if (problem.empty()) return true;
    failure = resource_label(type, number) + ": " + problem;
    console_print("Error: %s\n", failure.c_str());
    return false;
}

int volume_loader::load_logic(int n) {
    agi_logic& logic = state.logics[n];
    int status = STATUS_OK;
    // A logic already loaded skips the read and keeps its scan_start, but its ip is still rewound
    // below.
    if (!(state.dir_logic[n].entry_flags & ENTRY_LOADED)) {
        resource_buffer data;
        if (read_resource(RES_LOGIC, n, data)) {
            logic.data = std::move(data);
            status = decode_loaded(RES_LOGIC, n);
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
int volume_loader::load_data(int type, int n, resource_buffer& slot) {
    // The bytes go into a local buffer first, so a failed read leaves the record as it was.
    dir_entry& entry = *directory_entry(type, n);
    if (entry.entry_flags & ENTRY_LOADED) return STATUS_OK;
    resource_buffer data;
    if (!read_resource(type, n, data)) return STATUS_RESOURCE;
    slot = std::move(data);
    // Set before decoding, so the decoder already finds the entry marked as loaded.
    entry.entry_flags |= ENTRY_LOADED;
    return decode_loaded(type, n);
}

int volume_loader::load(int type, int number) {
    // Numbers index the 256 directory entries of a type, so the range is checked before anything
    // is looked up.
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
        // Rethrown, since this only records the cause and does not recover.
        throw;
    }
}

int volume_loader::unload(int type, int number) {
    if (number < 0 || number > 255) return STATUS_RESOURCE;
    return unload_decoded(type, number);
}

// The namespace is needed: without it the name would find this method and call it again without
// end.
int volume_loader::load_objects(const std::string& file_name) { return korvel::load_objects(file_name); }

int volume_loader::load_words(const std::string& file_name) { return load_dictionary(file_name); }

}  // namespace korvel
