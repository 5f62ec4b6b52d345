// The parser of typed lines: it finds the dictionary's words in a line and
// fills parsed_words for the said tests.
#pragma once

#include <string>
#include <string_view>

namespace korvel {

// The text with the punctuation players type around their words
// (. , ; : ! ? " and ') made blanks, except the characters some word of
// the dictionary contains.
std::string blank_punctuation(std::string_view text);
// Fills parsed_words from the text (modified in place: pass a work copy).
void parse_input(char* text);
void clear_parsed_words();

}  // namespace korvel
