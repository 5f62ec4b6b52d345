/*
 * Turns a typed line into the word list in state, one slot for each word found that is not filler,
 * and stops at the first word it cannot find. parse_input starts from a cleared list and touches
 * the two flags only when a slot was filled. It does not call blank_punctuation, which works on a
 * copy of its text.
 */
#include "resources/parser.h"

#include <algorithm>
#include <cstring>

#include "core/game_state.h"
#include "core/reserved.h"
#include "resources/dictionary.h"

namespace korvel {

namespace {

constexpr std::string_view TYPED_PUNCTUATION = ".,;:!?\"'";

bool some_word_contains(char c) {
    const std::vector<dict_entry>& words = dictionary_words();
    return std::any_of(words.begin(), words.end(),
                       [c](const dict_entry& word) { return word.text.find(c) != std::string::npos; });
}

void append_parsed(uint16_t number, std::string text) {
    parsed_word& slot = state.parsed_words[state.parsed_count++];
    slot.word_number = number;
    slot.text = std::move(text);
}

}  // namespace

std::string blank_punctuation(std::string_view text) {
    std::string out(text);
    for (const char c : TYPED_PUNCTUATION) {
        // One dictionary word with the character keeps it everywhere: with "don't" in the
        // dictionary, no apostrophe is blanked.
        if (out.find(c) == std::string::npos || some_word_contains(c)) continue;
        std::replace(out.begin(), out.end(), c, ' ');
    }
    return out;
}

void clear_parsed_words() {
    for (parsed_word& slot : state.parsed_words) slot = parsed_word{WORD_EMPTY, ""};
    state.parsed_count = 0;
}

void parse_input(char* text) {
    clear_parsed_words();
    size_t pos = 0;
    while (text[pos] != '\0' && get_var(VAR_UNKNOWN_WORD) == 0 && state.parsed_count < MAX_PARSED_WORDS) {
        if (text[pos] == ' ') {
            ++pos;
            if (text[pos] == '\0') break;
        }
        const int i = find_word(text + pos);
        if (i < 0) {
            const size_t length = std::strcspn(text + pos, " ");
            append_parsed(WORD_UNKNOWN, std::string(text + pos, length));
            // The count already includes the unknown word, so this is its place from 1 among the
            // kept words: 2 for "take the xyzzy" when "the" is filler. Being nonzero, it also ends
            // the loop.
            set_var(VAR_UNKNOWN_WORD, state.parsed_count);
            pos += length;
        } else {
            const dict_entry& word = dictionary_words()[size_t(i)];
            if (word.word_number != WORD_FILLER) append_parsed(word.word_number, word.text);
            pos += word.text.size();
        }
        if (text[pos] != '\0') text[pos++] = '\0';
    }
    if (state.parsed_count > 0) {
        set_flag(FLAG_INPUT_PARSED, 1);
        set_flag(FLAG_SAID_MATCHED, 0);
    }
}

}  // namespace korvel
