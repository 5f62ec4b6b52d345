// The version 3 file layout: the combined directory and the volumes with
// their 7-byte resource headers. The loader itself is v3_loader()
// (resource_loader.h); these are its formats, for the tools and tests that
// write such files. Each part of the directory is read by read_dir_part
// (volume_loader.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace korvel {

// The combined directory starts with the offsets of its four parts (logic,
// picture, view, sound), 16 bits each, little-endian; each part holds
// 3-byte entries as the version 2 directories do.
constexpr size_t COMBINED_DIR_HEADER_SIZE = 8;
// 256 entries: the most a part can hold.
constexpr size_t DIR_PART_MAX = 768;

// A resource in a version 3 volume: the signature 12 34, the volume byte,
// the expanded length and the stored length (both little-endian), then the
// stored bytes.
constexpr size_t VOL_HEADER_SIZE_V3 = 7;
// Set in the volume byte: the data are not LZW-compressed but stored as
// they are, which for a picture means nibble-packed.
constexpr uint8_t VOL_NOT_COMPRESSED = 0x80;

}  // namespace korvel
