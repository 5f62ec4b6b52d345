// The loaded game's files: the resource loader of its layout, the items of
// its object file, the words of its dictionary and its zip archive.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korvel {

struct resource_loader;
struct zip_game;

struct inv_item {
    int32_t item_room = 0;
    std::string item_name;
};

struct dict_entry {
    uint16_t word_number = 0;
    std::string text;
};

struct resources_record {
    resource_loader* loader = nullptr;  // the current one of the two below
    // The loaders of the two layouts, made when first asked for.
    std::shared_ptr<resource_loader> v2_loader, v3_loader;
    std::vector<inv_item> inv_items;
    std::vector<dict_entry> dict_words;
    std::shared_ptr<zip_game> archive;  // the zip archive the game is played from, if any
};

}  // namespace korvel
