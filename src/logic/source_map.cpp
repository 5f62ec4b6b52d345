/*
 * Turns the text of a korvel.map into one shared source_map and answers lookups in it, from
 * offsets to source lines and back, and between numbers and names. A map_reader takes the lines in
 * order, and load_source_map replaces the shared map only when the whole text was accepted.
 * check_mapped_logic may later empty the part of one logic. While no map is present the lookups
 * find nothing. The pointers they return lead into the shared map, so they don't outlive a new
 * load or the dropping of that logic.
 */
#include "logic/source_map.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "core/context.h"
#include "core/crc32.h"
#include "core/game_state.h"
#include "core/log.h"
#include "resources/file_lookup.h"
#include "resources/game_file.h"

namespace korvel {

namespace {

source_map& sources() { return ctx().logic.sources; }

constexpr char FORMAT_LINE[] = "korvel-map 1";
constexpr std::string_view NAME_KINDS = "vfoisc";

// At most count words of a line, between blanks; the last of the count
// runs to the end of the line (a file name may hold blanks).
std::vector<std::string_view> words_of(std::string_view line, size_t count) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (words.size() < count) {
        at = line.find_first_not_of(' ', at);
        if (at == std::string_view::npos) break;
        // With count 2, "file my room.logic" gives "file" and "my room.logic". Callers that want
        // exactly two words ask for three, so that surplus text shows up as a third word and is
        // refused. The min turns a blank that was not found into the end of the line.
        const size_t end = words.size() + 1 == count ? line.size() : std::min(line.find(' ', at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// The whole text must be the number: empty text, trailing characters, a sign, an overflow or a
// value above max all give nullopt. from_chars takes no 0x itself, so the prefix is cut off first;
// "0x1A2B" in base 16 gives 6699.
std::optional<uint32_t> number_in(std::string_view text, int base, uint32_t max) {
    if (base == 16 && text.starts_with("0x")) text.remove_prefix(2);
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > max) return std::nullopt;
    return value;
}

// Reads the map a line at a time; a line that does not fit stops it.
class map_reader {
public:
    explicit map_reader(uint32_t game_sum) : game_sum_(game_sum) {}

    // "" when the line was taken, else what is wrong with it.
    std::string take(std::string_view line) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
        // This comes before the format check, so blank lines and comments may stand above the
        // format line. A # counts only in the first column.
        if (line.find_first_not_of(' ') == std::string_view::npos || line.front() == '#') return "";
        if (!format_seen_) {
            format_seen_ = line == FORMAT_LINE;
            return format_seen_ ? "" : std::string("the first line is not \"") + FORMAT_LINE + "\"";
        }
        // The line isn't blank here, so w[0] exists; the rest may be empty, and each handler
        // checks it.
        const std::vector<std::string_view> w = words_of(line, 2);
        const std::string_view what = w[0];
        const std::string_view rest = w.size() > 1 ? w[1] : std::string_view();
        if (what == "game") return game(rest);
        if (!sum_seen_) return "a game line must come before the logics";
        if (what == "logic") return logic(rest);
        // The handlers below use logic_ without a check and rely on this one.
        if (logic_ == nullptr) return "a logic line must come before its " + std::string(what);
        if (what == "file") return file(rest);
        if (what == "line") return place(rest);
        if (what == "name") return name(rest);
        return "\"" + std::string(what) + "\" is not a line of the map";
    }

    // Called once after the last line, to catch what no single line can show, such as an empty
    // text.
    std::string finish() {
        if (!format_seen_) return std::string("the first line is not \"") + FORMAT_LINE + "\"";
        if (!sum_seen_) return "there is no game line";
        // source_place_of searches by halves and needs the places in offset order, which the map
        // need not keep. The stable sort leaves places of equal offset in map order, so the last
        // one given is the one found.
        for (logic_sources& logic : map_.logics)
            std::stable_sort(logic.places.begin(), logic.places.end(),
                             [](const source_place& a, const source_place& b) { return a.offset < b.offset; });
        // Set only here, so a map that was refused halfway never counts as present.
        map_.present = true;
        return "";
    }

    source_map& map() { return map_; }

private:
    std::string game(std::string_view rest) {
        const std::optional<uint32_t> sum = number_in(rest, 16, UINT32_MAX);
        if (!sum || !rest.starts_with("0x")) return "expected game 0xSUM";
        if (*sum != game_sum_) {
            // Two sums of eight digits make 62 characters, so the text fits.
            char text[96];
            std::snprintf(text, sizeof text, "made for the game of sum 0x%x, not this one (0x%x)", unsigned(*sum),
                          unsigned(game_sum_));
            return text;
        }
        sum_seen_ = true;
        return "";
    }

    std::string logic(std::string_view rest) {
        const std::vector<std::string_view> w = words_of(rest, 3);
        // The size is tested before w[0] and w[1] are used, as a logic line may have nothing after
        // the word.
        const std::optional<uint32_t> n = w.size() == 1 || w.size() == 2 ? number_in(w[0], 10, 255) : std::nullopt;
        const std::optional<uint32_t> crc = w.size() == 2 ? number_in(w[1], 16, UINT32_MAX) : std::nullopt;
        if (!n || (w.size() == 2 && (!crc || !w[1].starts_with("0x"))))
            return "expected logic N [0xCRC], N from 0 to 255";
        if (seen_logics_[*n]) return "logic " + std::to_string(*n) + " is given twice";
        seen_logics_[*n] = true;
        logic_ = &map_.logics[*n];
        // Left empty when the line gives no CRC; check_mapped_logic then accepts the logic's bytes
        // as they are.
        logic_->crc = crc;
        // Each logic names its file anew, so a line can't fall to the last file of the logic
        // before.
        file_ = std::nullopt;
        return "";
    }

    std::string file(std::string_view rest) {
        if (rest.empty()) return "expected file NAME";
        // A name gets the next index in map_.files the first time and the same index afterwards:
        // two files get 0 and 1, and naming the first again gives 0. Logics that share a source
        // thus share its number, which code_of_line compares.
        const auto [known, added] = file_numbers_.emplace(std::string(rest), uint32_t(map_.files.size()));
        if (added) map_.files.emplace_back(rest);
        file_ = known->second;
        return "";
    }

    std::string place(std::string_view rest) {
        const std::vector<std::string_view> w = words_of(rest, 3);
        const std::optional<uint32_t> offset = w.size() == 2 ? number_in(w[0], 16, 0xFFFF) : std::nullopt;
        const std::optional<uint32_t> line = w.size() == 2 ? number_in(w[1], 10, INT32_MAX) : std::nullopt;
        if (!offset || !line || *line == 0) return "expected line OFFSET LINE, the offset in hexadecimal";
        if (!file_) return "a file line must come before the lines of its statements";
        logic_->places.push_back({int32_t(*offset), *file_, int32_t(*line)});
        return "";
    }

    std::string name(std::string_view rest) {
        const std::vector<std::string_view> w = words_of(rest, 4);
        // The four words asked for above make a name with a blank in it fail the size test, which
        // also guards the indexing here.
        const bool kind_known = w.size() == 3 && w[0].size() == 1 && NAME_KINDS.find(w[0][0]) != std::string_view::npos;
        const std::optional<uint32_t> number = w.size() == 3 ? number_in(w[1], 10, 255) : std::nullopt;
        if (!kind_known || !number) return "expected name KIND N NAME, KIND one of v f o i s c";
        // The first name for a kind and number stays; a later one for the same pair is passed over
        // without an error.
        if (!name_in(*logic_, w[0][0], int(*number)))
            logic_->names.push_back({w[0][0], uint8_t(*number), std::string(w[2])});
        return "";
    }

    static const std::string* name_in(const logic_sources& logic, char kind, int number) {
        for (const defined_name& d : logic.names)
            if (d.kind == kind && d.number == number) return &d.name;
        return nullptr;
    }

    uint32_t game_sum_;
    bool format_seen_ = false;
    bool sum_seen_ = false;
    source_map map_;
    std::array<bool, 256> seen_logics_{};
    // File name to its index in map_.files.
    std::map<std::string, uint32_t> file_numbers_;
    // The file that line entries belong to; empty until the current logic has named one.
    std::optional<uint32_t> file_;
    // Points into map_.logics, at the logic whose lines are being read; null before the first
    // logic line.
    logic_sources* logic_ = nullptr;
};

// Whether the map's file name is the one typed: the same, or ending in it
// after a folder separator.
bool names_file(const std::string& mapped, const std::string& typed) {
    // For "logic/room3.logic" the typed "room3.logic" fits but "m3.logic" does not, as the
    // character before the match must be a slash. The size test keeps that index inside the name.
    if (mapped == typed) return true;
    return mapped.size() > typed.size() && mapped.ends_with(typed) && mapped[mapped.size() - typed.size() - 1] == '/';
}

}  // namespace

std::optional<source_map> parse_source_map(std::string_view text, uint32_t game_sum, std::string& problem) {
    map_reader reader(game_sum);
    int number = 0;
    while (!text.empty()) {
        ++number;
        // Without a newline the rest of the text is the last line.
        const size_t end = std::min(text.find('\n'), text.size());
        problem = reader.take(text.substr(0, end));
        if (!problem.empty()) {
            // Lines are counted from 1, blank ones and comments included. A problem that finish
            // reports has no line number.
            problem = std::to_string(number) + ": " + problem;
            return std::nullopt;
        }
        // Clamped because a last line without a newline has nothing after it to skip.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    problem = reader.finish();
    if (!problem.empty()) return std::nullopt;
    return std::move(reader.map());
}

void load_source_map() {
    // Cleared first, so that a missing or refused map can't leave an earlier one in use.
    sources() = source_map{};
    const std::string path = find_game_file(false, SOURCE_MAP_FILE);
    if (path.empty()) return;
    std::vector<uint8_t> data;
    std::string problem;
    if (read_game_bytes(path, data, problem) != 0) {
        console_print("%s: %s; the game runs without its map\n", path.c_str(), problem.c_str());
        return;
    }
    // The sum in state.crc must already be that of the running game, or its own map is refused.
    std::optional<source_map> map =
        parse_source_map(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), state.crc, problem);
    if (!map) {
        console_print("%s:%s; the game runs without its map\n", path.c_str(), problem.c_str());
        return;
    }
    sources() = std::move(*map);
}

// decode_logic calls this before it deciphers the texts in place, since the CRC is taken over the
// bytes as loaded.
void check_mapped_logic(int n, const uint8_t* data, size_t size) {
    if (!sources().present || n < 0 || n > 255) return;
    logic_sources& logic = sources().logics[size_t(n)];
    if (!logic.crc || crc32_update(0, data, size) == *logic.crc) return;
    console_print("%s: logic %d has changed since the map was made; its lines and names are left out\n",
                  SOURCE_MAP_FILE, n);
    // This drops the CRC too, so loading the logic again doesn't repeat the message.
    logic = logic_sources{};
}

bool have_source_map() { return sources().present; }

const source_place* source_place_of(int n, int32_t offset) {
    if (!sources().present || n < 0 || n > 255) return nullptr;
    const std::vector<source_place>& places = sources().logics[size_t(n)].places;
    // Finds the first place beyond offset and steps back one: with places at 2, 5 and 9, offset 7
    // gives 5, offset 20 gives 9 and offset 1 gives null.
    auto after = std::upper_bound(places.begin(), places.end(), offset,
                                  [](int32_t at, const source_place& p) { return at < p.offset; });
    if (after == places.begin()) return nullptr;
    return &*(after - 1);
}

std::string source_place_text(int n, int32_t offset) {
    const source_place* place = source_place_of(n, offset);
    if (place == nullptr) return "";
    return sources().files[place->file] + ":" + std::to_string(place->line);
}

const std::string* name_in_logic(int n, char kind, int number) {
    if (!sources().present || n < 0 || n > 255) return nullptr;
    for (const defined_name& d : sources().logics[size_t(n)].names)
        if (d.kind == kind && d.number == number) return &d.name;
    return nullptr;
}

const std::string* name_in_game(char kind, int number) {
    // Logics may name the same number differently; the lowest logic that names it decides.
    for (int n = 0; n < 256; ++n)
        if (const std::string* name = name_in_logic(n, kind, number)) return name;
    return nullptr;
}

int number_named(char kind, const std::string& name) {
    if (!sources().present) return -1;
    for (const logic_sources& logic : sources().logics)
        for (const defined_name& d : logic.names)
            if (d.kind == kind && d.name == name) return d.number;
    return -1;
}

std::vector<line_code> code_of_line(const std::string& file, int32_t& line, std::string& problem) {
    if (!sources().present) {
        problem = "the game has no korvel.map, which korvel-make game writes";
        return {};
    }
    // Part of a name may fit several files, as "room3.logic" fits both "a/room3.logic" and
    // "b/room3.logic"; the caller is then asked to choose.
    std::vector<uint32_t> files;
    for (uint32_t f = 0; f < sources().files.size(); ++f)
        if (names_file(sources().files[f], file)) files.push_back(f);
    if (files.empty()) {
        problem = "no file " + file + " in the game's map";
        return {};
    }
    if (files.size() > 1) {
        problem = file + " is " + sources().files[files[0]] + " or " + sources().files[files[1]] + ": say which";
        return {};
    }
    // The lowest line with code at or after the one asked for, over all logics: with code on 12,
    // 15 and 20, asking for 13 gives 15.
    int32_t found = INT32_MAX;
    for (const logic_sources& logic : sources().logics)
        for (const source_place& p : logic.places)
            if (p.file == files[0] && p.line >= line) found = std::min(found, p.line);
    if (found == INT32_MAX) {
        problem = "no code on line " + std::to_string(line) + " of " + file + " or after it";
        return {};
    }
    std::vector<line_code> code;
    for (int n = 0; n < 256; ++n) {
        for (const source_place& p : sources().logics[size_t(n)].places) {
            if (p.file != files[0] || p.line != found) continue;
            // Places are in offset order, so the first match is where the line's code begins in
            // this logic; later ones are skipped.
            code.push_back({n, p.offset});
            break;
        }
    }
    // Written only on success; when nothing matches the caller's line is unchanged.
    line = found;
    return code;
}

}  // namespace korvel
