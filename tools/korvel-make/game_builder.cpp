/*
 * Turns a folder of text sources into the files of a game, and holds the readers for the word
 * list, the item list and included files. build_game drives the work: read_manifest lists the
 * parts, then the words and items are read, since logics are compiled against the dictionary. Each
 * resource is then compiled and appended to one volume in memory while its directory entry is
 * recorded. The directories, words and items are summed, the map is made with that sum, and only
 * then does write_all touch the game folder.
 */
#include "game_builder.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "core/atomic_file.h"
#include "core/crc32.h"
#include "core/file_read.h"
#include "core/file_system.h"
#include "logic_compiler.h"
#include "picture_compiler.h"
#include "sound_compiler.h"
#include "view_compiler.h"

namespace korvel::make {

namespace {

namespace fs = std::filesystem;

constexpr uint32_t MAX_VOLUME = 0xFFFFF;  // the directories' 20-bit offsets

// KIND_NAMES, DIRECTORY_FILES and the manifest's resources are indexed by these values, so a new
// kind needs its entry at the same position in each table and a case in compile_resource.
enum kind { LOGIC, PICTURE, VIEW, SOUND, KIND_COUNT };
const std::array<const char*, KIND_COUNT> KIND_NAMES = {"logic", "picture", "view", "sound"};
const std::array<const char*, KIND_COUNT> DIRECTORY_FILES = {"LOGDIR", "PICDIR", "VIEWDIR", "SNDDIR"};

// A failed read is reported through the token that named the file, so the message leads to the
// line of game.txt and not into the file itself.
std::string read_text(const std::string& path, const token& named_by) {
    std::vector<uint8_t> data;
    std::string problem;
    if (read_file(path, data, problem) != 0) named_by.fail(path + ": cannot be read: " + problem);
    return std::string(data.begin(), data.end());
}

// The first character must be a letter: "o'clock" passes, while "2nd" and "-x" have to be quoted.
bool is_word(const std::string& w) {
    if (w.empty()) return false;
    for (char c : w)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '\'' || c == '-')) return false;
    return w[0] >= 'a' && w[0] <= 'z';
}

struct manifest {
    struct source {
        std::string path;
        // Kept for errors that show up after the manifest is parsed, such as an unreadable file or
        // a full volume.
        token named_by;
        bool raw = false;  // the resource's bytes as they are
    };
    std::array<std::map<int, source>, KIND_COUNT> resources;  // by number
    // Each holds a path and the token that gave it, and stays empty until its line is met, which
    // is how a second line is caught and a missing one noticed.
    std::optional<std::pair<std::string, token>> words, objects;
};

manifest read_manifest(const std::string& folder) {
    const std::string path = join_path(folder, "game.txt");
    std::vector<uint8_t> data;
    std::string problem;
    if (read_file(path, data, problem) != 0) throw compile_error(path, 1, 1, "cannot be read: " + problem);
    manifest m;
    for (const auto& line : token_lines(std::string(data.begin(), data.end()), path)) {
        const token& what = line[0];
        const auto file_of = [&](const token& t) { return join_path(folder, t.text); };
        if (what.is("words") || what.is("objects")) {
            if (line.size() != 2) what.fail(what.text + " takes one file name");
            auto& slot = what.is("words") ? m.words : m.objects;
            if (slot) what.fail(what.text + " is given twice");
            slot.emplace(file_of(line[1]), line[1]);
            continue;
        }
        int k = 0;
        while (k < KIND_COUNT && !what.is(KIND_NAMES[size_t(k)])) ++k;
        if (k == KIND_COUNT)
            what.fail("expected logic, picture, view, sound, words or objects, found \"" + what.text + "\"");
        // Only a fourth token that reads raw makes a four-token line valid; a different one fails
        // the size check below.
        const bool raw = line.size() == 4 && line[3].is("raw");
        if (line.size() != 3 && !raw) what.fail(what.text + " takes a number and a file name, and raw for its bytes as they are");
        const int n = int(number_of(line[1], 0, 255, "a resource number"));
        // emplace leaves an existing entry alone and returns false, which marks a number used
        // twice within one kind; logic 5 and view 5 do not clash, as each kind has its own map.
        if (!m.resources[size_t(k)].emplace(n, manifest::source{file_of(line[2]), line[2], raw}).second)
            line[1].fail(what.text + " " + line[1].text + " is given twice");
    }
    if (!m.resources[LOGIC].count(0)) throw compile_error(path, 1, 1, "the game needs a logic 0, which runs every cycle");
    if (!m.words) throw compile_error(path, 1, 1, "the game needs a words line");
    if (!m.objects) throw compile_error(path, 1, 1, "the game needs an objects line");
    return m;
}

bytes raw_resource(const std::string& text, const std::string& path) {
    bytes data(text.begin(), text.end());
    check_resource_size(data, path, 1);
    return data;
}

// A logic gets its path through logic.file, which the caller must set first; the other compilers
// take it as an argument.
bytes compile_resource(kind k, const std::string& text, const std::string& path, const logic_options& logic) {
    switch (k) {
    case LOGIC: return compile_logic(text, logic);
    case PICTURE: return compile_picture(text, path);
    case VIEW: return compile_view(text, path);
    default: return compile_sound(text, path);
    }
}

// A source's name in the map: its path from the source folder, with '/'
// between folders on every system.
std::string map_file_name(const std::string& path, const std::string& source_folder) {
    // lexically_relative works on the path text without touching the disk and gives an empty path
    // when there is no relative form, as between two drives; the full path is used then.
    const fs::path relative = native_path(path).lexically_relative(native_path(source_folder));
    std::string name = path_text(relative.empty() ? native_path(path) : relative);
    std::replace(name.begin(), name.end(), PATH_SEPARATOR, '/');
    return name;
}

void write_one(const std::string& path, const bytes& data) {
    std::string problem;
    if (!write_file_atomically(path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), {},
                               problem))
        throw std::runtime_error(problem);
}

void write_all(const std::string& folder, const std::vector<std::pair<std::string, bytes>>& files) {
    std::error_code error;
    fs::create_directories(native_path(folder), error);
    if (error) throw std::runtime_error(folder + ": cannot be made: " + error.message());
    for (const auto& [name, data] : files) write_one(join_path(folder, name), data);
}

}  // namespace

std::string map_text(std::optional<uint32_t> sum, const std::map<int, mapped_logic>& logics,
                     const std::string& source_folder) {
    std::string out =
        "korvel-map 1\n"
        "# korvel-make's map of the game's logics to their sources, for Korvel's debugger:\n"
        "# each logic's number and the CRC-32 of its bytes, each statement's offset\n"
        "# (hexadecimal, as the trace shows it) and source line, and the names the\n"
        "# sources define.\n";
    // Large enough for the fixed formats below, numbers included; file names and defined names
    // have no bound, so they are appended to out directly.
    char line[64];
    if (sum) {
        std::snprintf(line, sizeof line, "game 0x%x\n", unsigned(*sum));
        out += line;
    } else {
        out += "# Made for no game: korvel-make game writes a game's korvel.map, with its sum.\n";
    }
    for (const auto& [number, mapped] : logics) {
        std::snprintf(line, sizeof line, "logic %d 0x%08x\n", number, unsigned(mapped.crc));
        out += line;
        const logic_places& logic = mapped.places;
        const std::string* file = nullptr;
        for (const logic_places::place& p : logic.places) {
            // A file line holds until the next one, so places in a script, then in an include,
            // then in the script again give three file lines.
            if (file == nullptr || *file != p.file) out += "file " + map_file_name(p.file, source_folder) + "\n";
            file = &p.file;
            std::snprintf(line, sizeof line, "line %04x %d\n", unsigned(p.offset), p.line);
            out += line;
        }
        for (const logic_places::name& n : logic.names)
            out += std::string("name ") + n.kind + " " + std::to_string(n.number) + " " + n.text + "\n";
    }
    return out;
}

std::optional<included_file> read_included_file(const std::string& name, const std::string& from) {
    // Joined with the separator the including file's path uses, so a message never mixes two.
    const size_t last = last_separator(from);
    // The name is taken from the including file's folder: "defs.txt" included from
    // "src/logic/0.logic" is read from "src/logic/defs.txt". If from has no folder part, the name
    // is used as it stands.
    const std::string path = last == std::string::npos ? name : join_path(from.substr(0, last + 1), name);
    std::vector<uint8_t> data;
    std::string problem;
    if (read_file(path, data, problem) != 0) return std::nullopt;
    return included_file{path, std::string(data.begin(), data.end())};
}

word_list read_words(std::string_view source, const std::string& file) {
    word_list words;
    // Spans the whole list and not one line, so a word can belong to one number only.
    std::set<std::string> seen;
    for (const auto& line : token_lines(source, file)) {
        const int number = int(number_of(line[0], 0, 65535, "a word number"));
        if (line.size() < 2) line[0].fail("word " + line[0].text + " needs at least one word");
        for (size_t i = 1; i < line.size(); ++i) {
            // Quotes lift the spelling rule and leave only the need for some text.
            if (line[i].quoted ? line[i].text.empty() : !is_word(line[i].text))
                line[i].fail("\"" + line[i].text + "\" is not a word (small letters, digits, ' and -, or any in quotes)");
            if (!seen.insert(line[i].text).second) line[i].fail("\"" + line[i].text + "\" is listed twice");
            words.emplace_back(line[i].text, number);
        }
    }
    return words;
}

item_list read_objects(std::string_view source, const std::string& file) {
    item_list items;
    for (const auto& line : token_lines(source, file)) {
        const int room = int(number_of(line[0], 0, 255, "a starting room"));
        if (line.size() < 2) line[0].fail("an item needs a name after its room");
        std::string name;
        // Unquoted tokens are rejoined with one space however they were spaced, so "3 brass   key"
        // gives the item "brass key" in room 3.
        for (size_t i = 1; i < line.size(); ++i) name += (i > 1 ? " " : "") + line[i].text;
        items.emplace_back(name, room);
    }
    if (items.size() > 255) throw compile_error(file, 1, 1, "more than 255 items");
    return items;
}

built_game build_game(const std::string& source_folder, const std::string& game_folder, const std::string& map_file) {
    const manifest m = read_manifest(source_folder);
    const word_list words = read_words(read_text(m.words->first, m.words->second), m.words->first);
    const item_list items = read_objects(read_text(m.objects->first, m.objects->second), m.objects->first);
    word_numbers dictionary;
    for (const auto& [word, number] : words) dictionary[word] = number;

    logic_options logic;
    // The options hold a pointer, so dictionary must be filled before the first logic is compiled
    // and must outlive the last.
    logic.words = &dictionary;
    logic.read_include = read_included_file;

    bytes volume;
    std::vector<std::pair<std::string, bytes>> files;
    std::map<int, mapped_logic> sources;
    built_game result;
    for (int k = 0; k < KIND_COUNT; ++k) {
        // Starts empty for each kind, since every directory numbers its own resources from 0,
        // while the volume is shared by all four.
        std::map<int, uint32_t> places;
        for (const auto& [number, source] : m.resources[size_t(k)]) {
            const std::string& path = source.path;
            const std::string text = read_text(path, source.named_by);
            logic.file = path;
            // Pointers into a std::map stay valid as further logics are added. Raw logics and the
            // other kinds get null, so they make no entry in sources and do not appear in the map.
            logic.places = k == LOGIC && !source.raw ? &sources[number].places : nullptr;
            const bytes data = source.raw ? raw_resource(text, path) : compile_resource(kind(k), text, path, logic);
            if (logic.places) sources[number].crc = crc32_update(0, data.data(), data.size());
            places[number] = append_to_volume(volume, 0, data);
            // Tested after the append, so a resource must end within the limit and not merely
            // start there.
            if (volume.size() > MAX_VOLUME) source.named_by.fail("the resources pass the 1 MB a volume can hold");
            ++result.resources;
        }
        files.emplace_back(DIRECTORY_FILES[size_t(k)], encode_directory(places));
    }
    files.emplace_back("WORDS.TOK", encode_words(words));
    files.emplace_back("OBJECT", encode_objects(items, {.enciphered = true}));
    // VOL.0 joins files only after this loop, so the sum leaves the resources out. OBJECT is
    // counted in its enciphered form, the bytes that reach the disk.
    for (const auto& [name, data] : files)
        for (uint8_t b : data) result.sum += b;
    files.emplace_back("VOL.0", std::move(volume));
    const std::string map = map_text(result.sum, sources, source_folder);
    write_all(game_folder, files);
    write_one(map_file.empty() ? join_path(game_folder, "korvel.map") : map_file, bytes(map.begin(), map.end()));
    return result;
}

}  // namespace korvel::make
