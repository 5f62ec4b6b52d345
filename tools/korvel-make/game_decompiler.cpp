#include "game_decompiler.h"

#include <filesystem>
#include <set>
#include <stdexcept>

#include "core/atomic_file.h"
#include "core/file_read.h"
#include "core/file_system.h"
#include "resources/dictionary.h"
#include "resources/file_lookup.h"
#include "game_files.h"
#include "picture_decompiler.h"

namespace korvel::make {

namespace {

namespace fs = std::filesystem;

// These three tables run in the order of game_resources::resources and share its index; KINDS must
// also match the keywords the builder reads in game.txt.
constexpr const char* DIRECTORIES[] = {"logdir", "picdir", "viewdir", "snddir"};
constexpr const char* KINDS[] = {"logic", "picture", "view", "sound"};
constexpr const char* FOLDERS[] = {"logic", "pictures", "views", "sounds"};
constexpr uint8_t ABSENT = 0xFF;

bytes read_whole(const std::string& path) {
    bytes data;
    std::string problem;
    if (read_file(path, data, problem) != 0) throw std::runtime_error(path + ": cannot be read: " + problem);
    return data;
}

std::string game_file(const std::string& folder, const std::string& name) {
    const std::string path = find_file_in(folder, "", name);
    if (path.empty()) throw std::runtime_error(join_path(folder, name) + ": missing: korvel-make reads version 2 games");
    return path;
}

void write_text(const std::string& path, const std::string& text) {
    std::string problem;
    if (!write_file_atomically(path, text, {}, problem)) throw std::runtime_error(problem);
}

void write_bytes(const std::string& path, const bytes& data) {
    write_text(path, std::string(data.begin(), data.end()));
}

// Whether a word can stand unquoted in words.txt and said.
bool plain_word(const std::string& w) {
    // Must accept nothing that is_word in game_builder.cpp refuses, or the word list written here
    // could not be built again.
    if (w.empty() || w[0] < 'a' || w[0] > 'z') return false;
    for (const char c : w)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '\'' || c == '-')) return false;
    return true;
}

// A backslash goes before each quote and backslash, so the text a"b\c comes out as "a\"b\\c".
std::string quoted_plain(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) out += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    return out + "\"";
}

std::string words_text(const bytes& words_tok) {
    build_dictionary(words_tok.data(), words_tok.size());
    // Grouped by number, so synonyms share one line and the lines come out in ascending order of
    // word number.
    std::map<int, std::vector<std::string>> groups;
    for (const dict_entry& e : dictionary_words())
        if (!e.text.empty()) groups[e.word_number].push_back(plain_word(e.text) ? e.text : quoted_plain(e.text));
    free_dictionary();
    std::string out = "# The word list: a word number and its words a line.\n";
    for (const auto& [number, words] : groups) {
        out += std::to_string(number);
        for (const std::string& w : words) out += " " + w;
        out += "\n";
    }
    return out;
}

std::string objects_text(const bytes& object) {
    std::string out = "# The inventory items: a starting room and a name a line.\n";
    // Names are quoted even when plain: read_objects rejoins unquoted tokens with single spaces,
    // which would lose a run of spaces in a name.
    for (const auto& [name, room] : decode_objects(object)) out += std::to_string(room) + " " + quoted_plain(name) + "\n";
    return out;
}

}  // namespace

game_resources read_game(const std::string& folder) {
    game_resources game;
    std::map<int, bytes> volumes;
    for (size_t k = 0; k < 4; ++k) {
        const std::string dir_path = game_file(folder, DIRECTORIES[k]);
        const bytes dir = read_whole(dir_path);
        // Stops before a trailing entry of fewer than three bytes, and at 256 entries, as resource
        // numbers end at 255.
        for (size_t n = 0; n * 3 + 2 < dir.size() && n < 256; ++n) {
            const uint8_t* e = &dir[n * 3];
            if (e[0] == ABSENT) continue;
            const int volume = e[0] >> 4;
            // The high half of the first byte is the volume and the remaining 20 bits the offset:
            // 21 23 45 means volume 2, offset 0x12345.
            const size_t offset = size_t((e[0] & 0x0F) << 16 | e[1] << 8 | e[2]);
            // A volume is loaded when the first entry points into it and then kept, so a volume
            // that no entry uses may be absent.
            if (!volumes.count(volume)) volumes[volume] = read_whole(game_file(folder, "vol." + std::to_string(volume)));
            const bytes& v = volumes[volume];
            const std::string where = dir_path + ": " + KINDS[k] + " " + std::to_string(n);
            // The five header bytes must fit before they are looked at, so the size test has to
            // come first.
            if (offset + 5 > v.size() || v[offset] != 0x12 || v[offset + 1] != 0x34)
                throw std::runtime_error(where + " has no resource header in vol." + std::to_string(volume));
            // The length is stored low byte first and leaves out the header: 34 02 means 0x234, or
            // 564 bytes.
            const size_t length = v[offset + 3] | (v[offset + 4] << 8);
            if (offset + 5 + length > v.size())
                throw std::runtime_error(where + " runs past the end of vol." + std::to_string(volume));
            game.resources[k][int(n)] = bytes(v.begin() + long(offset + 5), v.begin() + long(offset + 5 + length));
        }
    }
    game.words_tok = read_whole(game_file(folder, "words.tok"));
    game.object = read_whole(game_file(folder, "object"));
    return game;
}

decompile_words words_of(const bytes& words_tok) {
    decompile_words words;
    build_dictionary(words_tok.data(), words_tok.size());
    for (const dict_entry& e : dictionary_words()) {
        if (e.text.empty()) continue;
        // Each word keeps its number here, but only a plain word can become a number's name, and
        // the first one found wins; a number with quoted words alone gets no name.
        words.numbers.emplace(e.text, e.word_number);
        if (plain_word(e.text) && !words.names.count(e.word_number)) words.names[e.word_number] = e.text;
    }
    free_dictionary();
    return words;
}

decompile_counts decompile_game(const std::string& game_folder, const std::string& out_folder) {
    const game_resources game = read_game(game_folder);
    const decompile_words words = words_of(game.words_tok);
    decompile_counts counts;
    std::vector<std::pair<std::string, std::string>> texts;  // path in out_folder -> contents
    std::vector<std::pair<std::string, bytes>> raws;
    std::string manifest = "# " + game_folder + ", decompiled by korvel-make.\n";
    for (size_t k = 0; k < 4; ++k) {
        for (const auto& [n, data] : game.resources[k]) {
            const std::string base = std::string(FOLDERS[k]) + "/" + std::to_string(n);
            if (k == 0) {
                try {
                    const decompiled_logic logic = decompile_logic(data, words, "logic " + std::to_string(n));
                    texts.emplace_back(base + ".logic", logic.source);
                    manifest += "logic " + std::to_string(n) + " " + base + ".logic\n";
                    // The conditional yields a reference to one of the two counters, and that one
                    // is incremented.
                    ++(logic.form == decompiled_form::structured ? counts.structured : counts.byte_lines);
                    continue;
                } catch (const not_decompilable&) {
                    ++counts.raw;
                }
            } else if (k == 1) {
                if (const std::optional<std::string> picture = decompile_picture(data, "picture " + std::to_string(n))) {
                    texts.emplace_back(base + ".picture", *picture);
                    manifest += "picture " + std::to_string(n) + " " + base + ".picture\n";
                    ++counts.pictures;
                    continue;
                }
                ++counts.others;
            } else {
                ++counts.others;
            }
            // Reached by what did not continue above: logics and pictures without a source form,
            // and every view and sound.
            raws.emplace_back(base + ".bytes", data);
            manifest += std::string(KINDS[k]) + " " + std::to_string(n) + " " + base + ".bytes raw\n";
        }
    }
    manifest += "words words.txt\nobjects objects.txt\n";
    texts.emplace_back("words.txt", words_text(game.words_tok));
    texts.emplace_back("objects.txt", objects_text(game.object));
    // Added last and so written last, after the files it names.
    texts.emplace_back("game.txt", manifest);
    // All four folders are made, even for a kind with no resources, and out_folder along with
    // them, before the first write.
    for (const char* folder : FOLDERS) {
        std::error_code error;
        fs::create_directories(native_path(join_path(out_folder, folder)), error);
        if (error) throw std::runtime_error(join_path(out_folder, folder) + ": cannot be made: " + error.message());
    }
    for (const auto& [name, data] : raws) write_bytes(join_path(out_folder, name), data);
    for (const auto& [name, text] : texts) write_text(join_path(out_folder, name), text);
    return counts;
}

decompiled_logic decompile_one_logic(const std::string& game_folder, int number) {
    const game_resources game = read_game(game_folder);
    const auto logic = game.resources[0].find(number);
    if (logic == game.resources[0].end())
        throw std::runtime_error(game_folder + ": the game has no logic " + std::to_string(number));
    return decompile_logic(logic->second, words_of(game.words_tok), "logic " + std::to_string(number));
}

}  // namespace korvel::make
