#include "resources/dictionary.h"

namespace korvel {
// Placeholder until the dictionary lands.
int load_dictionary(const std::string&) { return 4; }
int build_dictionary(const uint8_t*, size_t) { return 0; }
void free_dictionary() {}
int find_word(const char*) { return -1; }
const std::vector<dict_entry>& dictionary_words() { static std::vector<dict_entry> none; return none; }
void parse_input(char*) {}
void clear_parsed_words() {}
}  // namespace korvel
