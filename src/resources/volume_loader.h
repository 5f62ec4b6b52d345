// What the two file layouts share once they know how to read a resource's
// bytes from a volume: the loaded records (decoded and freed through the
// decoders of resource_access.h), the object file and the dictionary.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "resources/game_file.h"
#include "resources/resource_loader.h"

namespace korvel {

// value as digits hexadecimal digits, for offsets and signatures in messages.
std::string hex_text(uint32_t value, int digits);

// Marks an entry absent after its volume failed, so later loads fail at
// once; returns the problem.
std::string drop_entry(dir_entry& entry, std::string problem);

// Marks all 256 entries absent.
void clear_directory(std::array<dir_entry, 256>& entries);

// Fills the 256 entries from the 3-byte entries in length bytes of a
// directory file at offset (the volume in the high nibble, a 20-bit offset);
// entries the bytes do not reach, or that lie past the end of the file, are
// absent.
void read_dir_part(std::array<dir_entry, 256>& entries, const byte_view& file, size_t offset, size_t length);

// A resource's volume, opened, and the header read at the entry's offset.
struct volume_place {
    // The volume "vol.N" of the entry, with file_prefix in front when
    // use_prefix is set.
    volume_place(dir_entry& entry, bool use_prefix);

    // Reads header_size bytes and checks the signature; "" or what went
    // wrong, naming the volume. A volume that is missing or ends before the
    // offset drops the entry.
    std::string read_header(size_t header_size);

    dir_entry& entry;
    std::string label;  // the volume as messages name it
    std::string at;     // " at offset 0xxxxx"
    game_file volume;
    std::vector<uint8_t> header;
    uint32_t signature = 0;  // what the header held, when it was not 12 34
};

// Why a game folder cannot be looked in ("missing", "is not a folder"), or "".
std::string folder_problem(const std::string& folder);

struct volume_loader : resource_loader {
    int load(int type, int number) final;
    int unload(int type, int number) final;
    int load_objects(const std::string& file_name) final;
    int load_words(const std::string& file_name) final;

protected:
    // The end of a detect once the layout is found: the identification's
    // status, with the failure said when the version cannot be emulated.
    int identified(const std::string& folder, int status);
    // Reads the present resource the entry points at into out: its data and
    // the 32 zero bytes. Returns "" or what went wrong, naming the volume.
    virtual std::string read_volume(dir_entry& entry, int type, int number, resource_buffer& out) = 0;

private:
    bool read_resource(int type, int number, resource_buffer& out);
    int load_logic(int n);
    int load_data(int type, int n, resource_buffer& slot);
};

}  // namespace korvel
