#include "resources/identify.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "core/atomic_file.h"
#include "core/environment.h"
#include "core/file_read.h"
#include "core/file_system.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/options.h"
#include "core/status.h"
#include "resources/file_lookup.h"
#include "resources/game_file.h"
#include "resources/resource_loader.h"

namespace korvel {

namespace {

constexpr size_t SUM_PIECE = 8000;
constexpr size_t CONFIG_LINE_MAX = 255;
// A list of every AGI game ever published fits many times over.
constexpr uint64_t GAME_LIST_MAX = 4u << 20;

// The interpreter versions Korvel emulates, with the file layout of their
// games; their changes to the command table are in logic/command_table.cpp,
// applied once the game is detected.
struct supported_version {
    int version;
    int format;
};
constexpr supported_version SUPPORTED_VERSIONS[] = {
    {0x2089, 2},  // 2.089
    {0x2272, 2},  // 2.272
    {0x2440, 2},  // 2.440, always used for AGDS games
    {0x2917, 2},  // 2.917, the default for unlisted version 2 games
    {0x2936, 2},  // 2.936
    {0x3086, 3},  // 3.002.086
    {0x3149, 3},  // 3.002.149, the default for unlisted version 3 games
};
constexpr int DEFAULT_V2_VERSION = 0x2917;
constexpr int DEFAULT_V3_VERSION = 0x3149;
constexpr int AGDS_VERSION = 0x2440;

// The files of each layout that the sum runs over (the version 3 directory
// is added with the game's prefix).
const std::vector<std::string> V2_SUM_FILES = {"viewdir", "logdir", "picdir", "snddir", "words.tok", "object"};
const std::vector<std::string> V3_SUM_FILES = {"words.tok", "object"};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Cuts the comment and the trailing blanks and tabs.
std::string clean_line(std::string line) {
    if (line.size() > CONFIG_LINE_MAX) line.resize(CONFIG_LINE_MAX);
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.pop_back();
    return line;
}

// Takes the next blank-separated field from pos on.
std::string next_field(const std::string& line, size_t& pos) {
    while (pos < line.size() && is_blank(line[pos])) ++pos;
    const size_t start = pos;
    while (pos < line.size() && !is_blank(line[pos])) ++pos;
    return line.substr(start, pos - start);
}

// Reads "[letters]" at the start of the description and returns the title;
// the letters set their options only when apply is set.
std::string apply_properties(std::string rest, bool apply = true) {
    if (rest.empty() || rest[0] != '[') return rest;
    size_t i = 1;
    for (; i < rest.size() && rest[i] != ']'; ++i) {
        if (!apply) continue;
        if (rest[i] == 'a') options.agds_mode = 1;
        else if (rest[i] == 'A') options.amiga_padded = 1;
        else if (rest[i] == 'm') options.agi_mouse = 1;
        else if (rest[i] == 'c') options.cyrillic_font = 1;
    }
    if (i < rest.size()) ++i;
    while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t')) ++i;
    return rest.substr(i);
}

struct list_line {
    long version;
    std::string description;  // the properties and the title
};

// The line's version and description when its sum is the one given.
std::optional<list_line> read_line(const std::string& raw, uint32_t sum) {
    const std::string line = clean_line(raw);
    size_t pos = 0;
    const std::string sum_field = next_field(line, pos);
    const std::string version_field = next_field(line, pos);
    if (sum_field.empty() || version_field.empty()) return std::nullopt;
    if (uint32_t(std::strtoul(sum_field.c_str(), nullptr, 0)) != sum) return std::nullopt;
    while (pos < line.size() && is_blank(line[pos])) ++pos;
    std::string rest = line.substr(pos);
    const size_t end = rest.find_first_of("\r\n");
    if (end != std::string::npos) rest.resize(end);
    return list_line{std::strtol(version_field.c_str(), nullptr, 0), rest};
}

// False when Korvel does not emulate the loader's version for games of its
// layout.
bool set_up_version(const resource_loader& loader) {
    for (const supported_version& row : SUPPORTED_VERSIONS)
        if (row.version == loader.version && row.format == loader.format) return true;
    return false;
}

// The list shipped with Korvel; "" when it cannot be found.
std::string shipped_list_path() {
    const std::string path = shipped_path("korvel.conf");
    return !path.empty() && file_status(path).kind == file_kind::regular ? path : "";
}

// The first line of a list for the sum, or none when the file cannot be
// read (a console line says why, unless it is missing) or has no line for it.
std::optional<list_line> lookup_in(const std::string& path, uint32_t sum) {
    if (path.empty()) return std::nullopt;
    std::vector<std::string> lines;
    std::string problem;
    if (read_lines(path, lines, problem, GAME_LIST_MAX) != STATUS_OK) {
        if (problem != "missing") console_print("game list %s: %s\n", path.c_str(), problem.c_str());
        return std::nullopt;
    }
    for (const std::string& line : lines) {
        // A line whose version is negative is no answer; the search goes on.
        if (std::optional<list_line> found = read_line(line, sum); found && found->version >= 0) return found;
    }
    return std::nullopt;
}

// The first line the lists have for the sum, in the order they are read.
std::optional<list_line> find_listed(uint32_t sum) {
    for (const std::string& path : configuration_paths())
        if (std::optional<list_line> line = lookup_in(path, sum)) return line;
    return std::nullopt;
}

// What the player's own list says at its top when Korvel starts it.
constexpr const char* OWN_LIST_HEADER =
    "# Your own list of games, read before the one Korvel ships: a line here wins.\n"
    "# One game a line: the sum of its files, the interpreter version, optional\n"
    "# properties in brackets (a AGDS, A Amiga padded, m AGI Mouse, c code page 866)\n"
    "# and the title.\n";

uint64_t list_changes = 0;  // per process, as the lists on the disk are

std::string hex_number(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", value);
    return text;
}

// "[letters] " of a description, or "" when it has none.
std::string properties_of(const std::string& description) {
    if (description.empty() || description[0] != '[') return "";
    const size_t end = description.find(']');
    return end == std::string::npos ? description + "] " : description.substr(0, end + 1) + " ";
}

}  // namespace

std::string own_list_path() {
    const std::string folder = config_folder();
    return folder.empty() ? "" : folder + "/korvel.conf";
}

std::string configuration_path() {
    if (const std::string user_file = own_list_path(); !user_file.empty())
        if (file_status(user_file).kind != file_kind::missing) return user_file;
    return "/etc/korvel.conf";
}

bool title_character(int c) { return c >= ' ' && c < 0x7F && c != '#'; }

std::string listed_title_text(const std::string& title) {
    std::string text;
    for (const char c : title) text += (uint8_t(c) < ' ' || c == 0x7F || c == '#') ? ' ' : c;
    if (text.size() > LISTED_TITLE_MAX) {
        text.resize(LISTED_TITLE_MAX);
        // The last letter, when its UTF-8 bytes were cut, goes whole.
        size_t lead = text.size() - 1;
        while (lead > 0 && lead + 3 >= text.size() && (uint8_t(text[lead]) & 0xC0) == 0x80) --lead;
        const uint8_t first = uint8_t(text[lead]);
        const size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
        if (lead + length > text.size()) text.resize(lead);
    }
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) return "";
    return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

bool list_game(uint32_t sum, bool version3, const std::string& title, std::string& problem) {
    const std::string shown = listed_title_text(title);
    const std::string target = own_list_path();
    if (shown.empty()) {
        problem = "a title needs more than blanks";
        return false;
    }
    if (target.empty()) {
        problem = "there is no configuration folder (HOME is not set)";
        return false;
    }
    const std::string source = configuration_path();
    std::vector<std::string> lines;
    if (read_lines(source, lines, problem, GAME_LIST_MAX) != STATUS_OK) {
        // The player's own list is never replaced by one that lost its lines.
        if (source == target && problem != "missing") {
            problem = target + ": " + problem;
            return false;
        }
        lines.clear();
    }
    if (source != target) lines.insert(lines.begin(), OWN_LIST_HEADER);
    const std::optional<list_line> listed = find_listed(sum);
    const std::string properties = listed ? properties_of(listed->description) : "";
    const long version = listed ? listed->version : version3 ? DEFAULT_V3_VERSION : DEFAULT_V2_VERSION;
    // A title in brackets would be read as properties without a list of its own before it.
    const std::string line = hex_number(sum) + " " + hex_number(uint32_t(version)) + " " +
                             (properties.empty() && shown[0] == '[' ? "[] " : properties) + shown;
    const auto own = std::find_if(lines.begin(), lines.end(), [&](const std::string& existing) {
        const std::optional<list_line> found = read_line(existing, sum);
        return found && found->version >= 0;
    });
    if (own != lines.end()) *own = line;
    else lines.push_back(line);
    std::string text;
    for (const std::string& kept : lines) text += kept.ends_with('\n') ? kept : kept + '\n';
    std::error_code error;
    std::filesystem::create_directories(native_path(target).parent_path(), error);
    if (!write_file_atomically(target, text, {0600, true}, problem)) return false;
    ++list_changes;
    console_print("game list %s: %s\n", target.c_str(), line.c_str());
    return true;
}

uint64_t game_list_changes() { return list_changes; }

std::string folder_title(const std::string& folder) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(native_path(folder), error).lexically_normal();
    if (path.filename().empty()) path = path.parent_path();
    return path_text(path.filename());
}

uint32_t file_sum(const std::vector<std::string>& names, bool use_prefix) {
    return file_sum_in(state.game_dir, use_prefix ? std::string(state.file_prefix) : "", names);
}

uint32_t file_sum_in(const std::string& folder, const std::string& prefix, const std::vector<std::string>& names) {
    uint32_t sum = 0;
    std::vector<uint8_t> piece;
    for (const auto& name : names) {
        const std::string path = find_file_in(folder, prefix, name);
        if (path.empty()) continue;
        game_file file(path);
        for (uint64_t at = 0; file.read_at(at, SUM_PIECE, piece) && !piece.empty(); at += piece.size())
            for (const uint8_t byte : piece) sum += byte;
    }
    return sum;
}

std::string shipped_path(const std::string& name) {
    const std::string program = program_path();
    if (program.empty()) return "";
    const std::filesystem::path dir = native_path(program).parent_path();
    for (const std::filesystem::path& candidate : {dir / name, dir / ".." / "share" / "korvel" / name}) {
        const std::string text = path_text(candidate);
        if (file_status(text).kind != file_kind::missing) return text;
    }
    return "";
}

std::vector<std::string> configuration_paths() { return {configuration_path(), shipped_list_path()}; }

int lookup_game(uint32_t sum) {
    const std::optional<list_line> line = find_listed(sum);
    if (!line) return 0;
    console_print("AGI game detected: %s\n\n", apply_properties(line->description).c_str());
    return int(line->version);
}

std::optional<std::string> listed_title(uint32_t sum) {
    if (const std::optional<list_line> line = find_listed(sum)) return apply_properties(line->description, false);
    return std::nullopt;
}

std::optional<game_sum> sum_of_game(const std::string& folder) {
    if (file_present(find_file_in(folder, "", "logdir")))
        return game_sum{file_sum_in(folder, "", V2_SUM_FILES), ""};
    const std::string volume = find_file_in(folder, "", "*vol.0");
    if (volume.empty()) return std::nullopt;
    const std::string name = found_name(volume);
    const std::string prefix = name.size() < 5 ? name : name.substr(0, name.size() - 5);
    if (prefix.empty()) return std::nullopt;
    return game_sum{file_sum_in(folder, "", V3_SUM_FILES) + file_sum_in(folder, prefix, {"dir"}), prefix};
}

int setup_version_v2(int v, uint32_t sum) {
    resource_loader& loader = v2_loader();
    if (v == 0) {
        console_print("Unknown v2 Sierra game: %08x\n\n", sum);
        loader.version = DEFAULT_V2_VERSION;
    }
    if (options.agds_mode) loader.version = AGDS_VERSION;
    if (set_up_version(loader)) return STATUS_OK;
    console_print("** Cannot setup for unknown version\n");
    return STATUS_VERSION;
}

int setup_version_v3(int v, uint32_t sum) {
    resource_loader& loader = v3_loader();
    if (v == 0) {
        console_print("Unknown v3 Sierra game: %08x\n\n", sum);
        loader.version = DEFAULT_V3_VERSION;
    }
    if (set_up_version(loader)) return STATUS_OK;
    console_print("Error: cannot setup for unknown version\n");
    return STATUS_VERSION;
}

std::string version_text(int version) {
    char text[24];
    const int major = version >> 12;
    std::snprintf(text, sizeof text, major == 3 ? "%x.002.%03x" : "%x.%03x", major, version & 0xFFF);
    return text;
}

namespace {

// Looks the sum up and keeps what the list says; returns the listed version.
int identify(resource_loader& loader, uint32_t sum) {
    console_print("Computed CRC: 0x%05x\n", sum);
    const int v = lookup_game(sum);
    state.crc = sum;
    state.listed_version = v;
    loader.version = v;
    return v;
}

}  // namespace

int identify_v2() {
    const uint32_t sum = file_sum(V2_SUM_FILES, false);
    return setup_version_v2(identify(v2_loader(), sum), sum);
}

int identify_v3() {
    const uint32_t sum = file_sum(V3_SUM_FILES, false) + file_sum({"dir"}, true);
    return setup_version_v3(identify(v3_loader(), sum), sum);
}

}  // namespace korvel
