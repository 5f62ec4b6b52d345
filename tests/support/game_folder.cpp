#include "support/game_folder.h"


#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "core/game_state.h"
#include "resources/resource_loader.h"

namespace korvel::test {

namespace {

const std::map<int, std::string> DIRECTORY_NAMES = {
    {RES_LOGIC, "logdir"},
    {RES_SOUND, "snddir"},
    {RES_VIEW, "viewdir"},
    {RES_PICTURE, "picdir"},
};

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
        if (letter < 26 && previous[0] != word[0]) {
            out[letter * 2] = uint8_t(out.size() >> 8);
            out[letter * 2 + 1] = uint8_t(out.size());
        }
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
    if (options.enciphered) decrypt_text(out.data(), out.size());
    return out;
}

game_folder::game_folder(name_case names) : names_(names) {
    for (const auto& entry : DIRECTORY_NAMES) write_directory(entry.first);
}

std::string game_folder::file(const std::string& name) const { return path_ + "/" + name; }

std::string game_folder::game_name(const std::string& name) const {
    std::string out = name;
    if (names_ == name_case::upper)
        std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return out;
}

game_folder& game_folder::add_file(const std::string& name, const bytes& data) {
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    if (!out) throw std::runtime_error("cannot write " + file(name));
    return *this;
}

game_folder& game_folder::remove_file(const std::string& name) {
    std::filesystem::remove(file(name));
    return *this;
}

game_folder& game_folder::add_resource(int type, int number, const bytes& data, int volume) {
    bytes& vol = volumes_[volume];
    directories_[type][number] = {volume, uint32_t(vol.size())};
    vol.insert(vol.end(), {0x12, 0x34, uint8_t(volume)});
    put_le16(vol, uint32_t(data.size()));
    vol.insert(vol.end(), data.begin(), data.end());
    add_file(game_name("vol." + std::to_string(volume)), vol);
    write_directory(type);
    return *this;
}

void game_folder::write_directory(int type) {
    const auto& entries = directories_[type];
    const int count = entries.empty() ? 0 : entries.rbegin()->first + 1;
    bytes out(size_t(count) * 3, 0xFF);
    for (const auto& [number, place] : entries) {
        const uint32_t v = (uint32_t(place.volume) << 20) | place.offset;
        out[size_t(number) * 3] = uint8_t(v >> 16);
        out[size_t(number) * 3 + 1] = uint8_t(v >> 8);
        out[size_t(number) * 3 + 2] = uint8_t(v);
    }
    add_file(game_name(DIRECTORY_NAMES.at(type)), out);
}

game_folder& game_folder::add_words(const word_list& words) {
    return add_file(game_name("words.tok"), encode_words(words));
}

game_folder& game_folder::add_objects(const item_list& items, object_file_options options) {
    return add_file(game_name("object"), encode_objects(items, options));
}

}  // namespace korvel::test
