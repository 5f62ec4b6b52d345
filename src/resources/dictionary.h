// The game's dictionary (words.tok); resources/parser.h cuts typed lines
// into its words.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/resources_record.h"

namespace korvel {

constexpr uint16_t WORD_FILLER = 0;
constexpr uint16_t WORD_UNKNOWN = 19999;
constexpr uint16_t WORD_EMPTY = 65535;

int load_dictionary(const std::string& file_name);
int build_dictionary(const uint8_t* image, size_t length);
void free_dictionary();
int find_word(const char* text);
const std::vector<dict_entry>& dictionary_words();

}  // namespace korvel
