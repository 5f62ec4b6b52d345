// The files of a version 2 game folder beside the resources: the word
// dictionary, the inventory object file, the resource directories and the
// volumes that hold the resources.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "source_text.h"

namespace korvel::make {

using word_list = std::vector<std::pair<std::string, int>>;  // (word, word number)
using item_list = std::vector<std::pair<std::string, int>>;  // (item name, starting room)

struct object_file_options {
    bool enciphered = false;    // XORed with the game files' key (decrypt_text)
    bool amiga_padded = false;  // 4-byte item entries
};

// words.tok: letter index, then the (non-empty) words sorted, prefix-compressed.
bytes encode_words(word_list words);
// The object file: header, item table, names.
bytes encode_objects(const item_list& items, object_file_options options = {});

// The items of an object file, enciphered or not (3-byte entries); an
// entry whose name lies outside the file gets an empty name.
item_list decode_objects(const bytes& file);

// A resource directory: three bytes a number up to the highest, each the
// volume << 20 | offset of that resource, FF FF FF for the numbers missing.
bytes encode_directory(const std::map<int, uint32_t>& places);
// Appends the resource with its five-byte header (12 34, the volume number,
// the length) to the volume's bytes; returns its directory entry.
uint32_t append_to_volume(bytes& volume, int volume_number, const bytes& resource);

}  // namespace korvel::make
