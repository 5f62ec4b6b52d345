// The inventory object file and its item table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/resources_record.h"

namespace korvel {

constexpr int ITEM_CARRIED = 255;

int load_objects(const std::string& file_name);
int decode_objects(const uint8_t* image, size_t length);
void free_objects();
const std::vector<inv_item>& inventory_items();

int get_item_room(int i);
void set_item_room(int i, int room);
std::string get_item_name(int i);

}  // namespace korvel
