#include "resources/dictionary.h"

#include <algorithm>
#include <cstring>

#include "console/console.h"
#include "core/context.h"
#include "core/bytes.h"
#include "core/game_state.h"
#include "core/reserved.h"
#include "core/status.h"
#include "resources/file_lookup.h"
#include "resources/resource_loader.h"

namespace korvel {

namespace {

constexpr size_t LETTER_COUNT = 26;
constexpr size_t MAX_WORD_LENGTH = 127;

constexpr std::string_view TYPED_PUNCTUATION = ".,;:!?\"'";

std::vector<dict_entry>& dict_words() { return ctx().resources.dict_words; }

bool some_word_contains(char c) {
    return std::any_of(dict_words().begin(), dict_words().end(),
                       [c](const dict_entry& word) { return word.text.find(c) != std::string::npos; });
}

// The first non-zero offset of the letter index, or 0 when it has none.
size_t first_word_offset(const byte_view& image) {
    for (size_t pos = 0; pos < LETTER_COUNT * 2 && image.has(pos, 2); pos += 2) {
        if (uint32_t offset = image.be16(pos)) return offset;
    }
    return 0;
}

// Decodes the entry at pos into word (which holds the previous word, whose
// first k characters the entry shares). Returns the offset after the entry,
// or 0 when the image ends inside it.
size_t decode_entry(const byte_view& image, size_t pos, std::string& word, uint16_t& number) {
    const uint32_t shared = image.u8(pos++);
    word.resize(std::min<size_t>(shared & 0x7F, word.size()));
    if (!(shared & 0x80)) {
        uint32_t byte = 0;
        do {
            if (!image.has(pos)) return 0;
            byte = image.u8(pos++);
            if (word.size() < MAX_WORD_LENGTH) word += char((byte & 0x7F) ^ 0x7F);
        } while (!(byte & 0x80));
    }
    if (!image.has(pos, 2)) return 0;
    number = uint16_t(image.be16(pos));
    return pos + 2;
}

void append_parsed(uint16_t number, std::string text) {
    parsed_word& slot = state.parsed_words[state.parsed_count++];
    slot.word_number = number;
    slot.text = std::move(text);
}

}  // namespace

const std::vector<dict_entry>& dictionary_words() { return dict_words(); }

void free_dictionary() { dict_words().clear(); }

int load_dictionary(const std::string& file_name) {
    free_dictionary();
    const std::string path = find_game_file(false, file_name);
    console_print("Loading dictionary: %s\n", path.c_str());
    resource_buffer buffer;
    std::string problem;
    if (const int status = read_whole_file(path, buffer, problem); status != STATUS_OK) {
        // A game runs without its dictionary, so this ends nothing.
        console_print("Warning: %s: %s; no typed word is known\n", game_file_label(path, file_name).c_str(),
                      problem.c_str());
        return status;
    }
    const byte_view data = resource_data(buffer);
    return build_dictionary(data.data(), data.size());
}

int build_dictionary(const uint8_t* image_data, size_t length) {
    free_dictionary();
    const byte_view image(image_data, length);
    size_t pos = first_word_offset(image);
    if (pos == 0 || pos > length) return STATUS_OK;
    std::string word;
    while (image.has(pos)) {
        // The authoring tools end the file with one zero byte.
        if (pos + 1 == length && image.u8(pos) == 0) break;
        uint16_t number = 0;
        const size_t next = decode_entry(image, pos, word, number);
        if (next == 0) {
            console_print("Warning: words.tok ends inside the word entry at offset %zu; the entry is ignored\n", pos);
            break;
        }
        dict_words().push_back({number, word});
        pos = next;
    }
    return STATUS_OK;
}

int find_word(const char* text_chars) {
    const std::string_view text(text_chars);
    if (text.empty()) return -1;
    size_t i = 0;
    while (i < dict_words().size() && (dict_words()[i].text.empty() || dict_words()[i].text[0] != text[0])) ++i;
    int kept = -1;
    size_t kept_length = 0;
    for (; i < dict_words().size() && !dict_words()[i].text.empty() && dict_words()[i].text[0] == text[0]; ++i) {
        const std::string& word = dict_words()[i].text;
        if (!text.starts_with(word)) continue;  // also when the text is shorter
        const bool ends_at_word = text.size() == word.size() || text[word.size()] == ' ';
        if (ends_at_word && (kept == -1 || word.size() > kept_length)) {
            kept = int(i);
            kept_length = word.size();
        }
    }
    return kept;
}

std::string blank_punctuation(std::string_view text) {
    std::string out(text);
    for (const char c : TYPED_PUNCTUATION) {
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
            set_var(VAR_UNKNOWN_WORD, state.parsed_count);
            pos += length;
        } else {
            const dict_entry& word = dict_words()[size_t(i)];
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
