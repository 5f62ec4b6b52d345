#include "resources/objects_file.h"

namespace korvel {
// Placeholder until the object file reader lands.
int load_objects(const std::string&) { return 4; }
int decode_objects(const uint8_t*, size_t) { return 0; }
void free_objects() {}
const std::vector<inv_item>& inventory_items() { static std::vector<inv_item> none; return none; }
int get_item_room(int) { return 0; }
void set_item_room(int, int) {}
std::string get_item_name(int) { return ""; }
}  // namespace korvel
