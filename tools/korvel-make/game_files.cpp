/*
 * Encodes a game's word, object and directory files and adds resources to a volume, working purely
 * on byte vectors in memory. append_to_volume returns the entry that the caller collects by
 * resource number and hands to encode_directory. Byte order differs between formats: words.tok is
 * high byte first, object tables and resource lengths low byte first.
 */
#include "game_files.h"

#include <algorithm>

#include "core/game_state.h"

namespace korvel::make {

namespace {

void put_be16(bytes& out, uint32_t v) {
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void put_le16(bytes& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

size_t shared_prefix(const std::string& a, const std::string& b) {
    size_t k = 0;
    while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
    return k;
}

}  // namespace

bytes encode_words(word_list words) {
    std::sort(words.begin(), words.end());
    bytes out(26 * 2, 0);
    std::string previous;
    for (const auto& [word, number] : words) {
        const size_t letter = size_t(word[0] - 'a');
        // Only the first word of a letter sets its index slot, high byte first. Letters without
        // words keep 0, and words that start with another character get no slot.
        if (letter < 26 && previous[0] != word[0]) {
            out[letter * 2] = uint8_t(out.size() >> 8);
            out[letter * 2 + 1] = uint8_t(out.size());
        }
        // At least one character is always stored, because the last one carries the 0x80 end mark.
        // After "lock", "look" with number 20 shares two letters and becomes 02 10 94 00 14.
        const size_t k = std::min(shared_prefix(previous, word), word.size() - 1);
        out.push_back(uint8_t(k));
        for (size_t i = k; i < word.size(); ++i) {
            const uint8_t c = uint8_t(word[i] ^ 0x7F);
            out.push_back(i + 1 == word.size() ? uint8_t(c | 0x80) : c);
        }
        put_be16(out, uint32_t(number));
        previous = word;
    }
    return out;
}

bytes encode_objects(const item_list& items, object_file_options options) {
    const size_t e = options.amiga_padded ? 4 : 3;
    bytes out(e, 0);
    out[0] = uint8_t(items.size() * e);
    out[1] = uint8_t((items.size() * e) >> 8);
    // Name offsets count from the end of the header. For "key" and "lamp" with 3-byte entries they
    // are 6 and 10, which is 9 and 13 in the file.
    uint32_t name_offset = uint32_t(items.size() * e);
    for (const auto& [name, room] : items) {
        put_le16(out, name_offset);
        out.push_back(uint8_t(room));
        out.resize(out.size() + e - 3, 0);
        name_offset += uint32_t(name.size() + 1);
    }
    for (const auto& item : items) {
        out.insert(out.end(), item.first.begin(), item.first.end());
        out.push_back(0);
    }
    // XOR undoes itself, so the decrypting routine also enciphers.
    if (options.enciphered) decrypt_text(out.data(), out.size());
    return out;
}

item_list decode_objects(const bytes& file) {
    bytes plain = file;
    const auto le16 = [&](size_t at) { return at + 1 < plain.size() ? size_t(plain[at] | (plain[at + 1] << 8)) : 0; };
    // A plain file's name table starts inside it; an enciphered one's first word reads as more.
    if (le16(0) > plain.size()) decrypt_text(plain.data(), plain.size());
    // The header fills the first three bytes, so item i sits at 3 * i and counting starts at 1.
    const size_t count = std::min(le16(0) / 3, plain.size() / 3 - 1);
    item_list items;
    for (size_t i = 1; i <= count; ++i) {
        std::string name;
        for (size_t at = 3 + le16(3 * i); at < plain.size() && plain[at] != 0; ++at) name += char(plain[at]);
        items.emplace_back(name, plain[3 * i + 2]);
    }
    return items;
}

bytes encode_directory(const std::map<int, uint32_t>& places) {
    // Resources 0 and 2 give three entries, or nine bytes, with FF FF FF for 1; no resources give
    // an empty file.
    const int count = places.empty() ? 0 : places.rbegin()->first + 1;
    bytes out(size_t(count) * 3, 0xFF);
    for (const auto& [number, v] : places) {
        out[size_t(number) * 3] = uint8_t(v >> 16);
        out[size_t(number) * 3 + 1] = uint8_t(v >> 8);
        out[size_t(number) * 3 + 2] = uint8_t(v);
    }
    return out;
}

uint32_t append_to_volume(bytes& volume, int volume_number, const bytes& resource) {
    // Taken before the volume grows, so that it points at the header.
    const uint32_t entry = (uint32_t(volume_number) << 20) | uint32_t(volume.size());
    volume.insert(volume.end(), {0x12, 0x34, uint8_t(volume_number)});
    put_le16(volume, uint32_t(resource.size()));
    volume.insert(volume.end(), resource.begin(), resource.end());
    return entry;
}

}  // namespace korvel::make
