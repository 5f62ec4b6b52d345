// The game's dictionary (words.tok) and the parser of typed lines.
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

// The text with the punctuation players type around their words
// (. , ; : ! ? " and ') made blanks, except the characters some word of
// the dictionary contains.
std::string blank_punctuation(std::string_view text);
// Fills parsed_words from the text (modified in place: pass a work copy).
void parse_input(char* text);
void clear_parsed_words();

}  // namespace korvel
