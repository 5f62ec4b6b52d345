#include "resources/dictionary.h"

#include <algorithm>

#include "core/bytes.h"
#include "core/context.h"
#include "core/log.h"
#include "core/status.h"
#include "resources/file_lookup.h"
#include "resources/resource_loader.h"

namespace korvel {

namespace {

constexpr size_t LETTER_COUNT = 26;
constexpr size_t MAX_WORD_LENGTH = 127;

std::vector<dict_entry>& dict_words() { return ctx().resources.dict_words; }

// The first non-zero offset of the letter index, or 0 when it has none.
size_t first_word_offset(const byte_view& image) {
    // One offset is enough, because the entries are read one after another from there to the end.
    // Zero slots are passed over.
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
    // The low seven bits count the letters kept from the previous word. The limit matters for a
    // damaged count: a larger one would make resize pad the word with zero characters.
    word.resize(std::min<size_t>(shared & 0x7F, word.size()));
    if (!(shared & 0x80)) {
        uint32_t byte = 0;
        do {
            if (!image.has(pos)) return 0;
            byte = image.u8(pos++);
            // Letters are stored inverted in their low seven bits, and the high bit marks the last
            // one: a final 'a' (0x61) is stored as 0x9E. Letters beyond the maximum are still
            // consumed, so pos stays in step with the file.
            if (word.size() < MAX_WORD_LENGTH) word += char((byte & 0x7F) ^ 0x7F);
        } while (!(byte & 0x80));
    }
    if (!image.has(pos, 2)) return 0;
    number = uint16_t(image.be16(pos));
    return pos + 2;
}

}  // namespace

const std::vector<dict_entry>& dictionary_words() { return dict_words(); }

void free_dictionary() { dict_words().clear(); }

int load_dictionary(const std::string& file_name) {
    // Cleared before the read, so a failed load leaves no words of an earlier dictionary behind.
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

}  // namespace korvel
