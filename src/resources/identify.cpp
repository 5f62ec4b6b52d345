#include "resources/identify.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "console/console.h"
#include "core/environment.h"
#include "core/file_system.h"
#include "core/game_state.h"
#include "core/options.h"
#include "core/status.h"
#include "logic/command_table.h"
#include "resources/file_lookup.h"
#include "resources/resource_loader.h"

namespace korvel {

namespace {

constexpr size_t SUM_PIECE = 8000;
constexpr size_t CONFIG_LINE_MAX = 255;

// The interpreter versions Korvel emulates, with the file layout of their
// games; their changes to the command table are in logic/command_table.cpp.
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

// Reads "[letters]" at the start of the description and returns the title.
std::string apply_properties(std::string rest) {
    if (rest.empty() || rest[0] != '[') return rest;
    size_t i = 1;
    for (; i < rest.size() && rest[i] != ']'; ++i) {
        if (rest[i] == 'a') options.agds_mode = 1;
        else if (rest[i] == 'A') options.amiga_padded = 1;
        else if (rest[i] == 'm') options.agi_mouse = 1;
    }
    if (i < rest.size()) ++i;
    while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t')) ++i;
    return rest.substr(i);
}

// The configured version for a matching line, or -1 when it does not match.
long match_line(const std::string& raw, uint32_t sum) {
    const std::string line = clean_line(raw);
    size_t pos = 0;
    const std::string sum_field = next_field(line, pos);
    const std::string version_field = next_field(line, pos);
    if (sum_field.empty() || version_field.empty()) return -1;
    if (uint32_t(std::strtoul(sum_field.c_str(), nullptr, 0)) != sum) return -1;
    while (pos < line.size() && is_blank(line[pos])) ++pos;
    std::string rest = line.substr(pos);
    const size_t end = rest.find_first_of("\r\n");
    if (end != std::string::npos) rest.resize(end);
    console_print("AGI game detected: %s\n\n", apply_properties(rest).c_str());
    return std::strtol(version_field.c_str(), nullptr, 0);
}

// Sets up the command table for the loader's version; false when Korvel
// does not emulate that version for games of this layout.
bool set_up_version(const resource_loader& loader) {
    for (const supported_version& row : SUPPORTED_VERSIONS) {
        if (row.version == loader.version && row.format == loader.format) {
            adjust_commands_for_version(row.version);
            return true;
        }
    }
    return false;
}

// The list shipped with Korvel: beside the program in the build tree, in
// share/korvel beside its bin folder once installed; "" when neither is there.
std::string shipped_list_path() {
    const std::string program = program_path();
    if (program.empty()) return "";
    const std::filesystem::path dir = native_path(program).parent_path();
    for (const std::filesystem::path& candidate : {dir / "korvel.conf", dir / ".." / "share" / "korvel" / "korvel.conf"}) {
        const std::string text = path_text(candidate);
        if (file_status(text).kind == file_kind::regular) return text;
    }
    return "";
}

// The version a list gives for the sum: -1 when the file cannot be read
// or has no line for it.
long lookup_in(const std::string& path, uint32_t sum) {
    if (path.empty()) return -1;
    std::ifstream file(native_path(path));
    std::string line;
    while (file && std::getline(file, line)) {
        const long version = match_line(line, sum);
        if (version >= 0) return version;
    }
    return -1;
}

}  // namespace

std::string configuration_path() {
    if (const std::string folder = config_folder(); !folder.empty()) {
        const std::string user_file = folder + "/korvel.conf";
        if (std::ifstream(native_path(user_file)).good()) return user_file;
    }
    return "/etc/korvel.conf";
}

uint32_t file_sum(const std::vector<std::string>& names, bool use_prefix) {
    uint32_t sum = 0;
    std::vector<char> piece(SUM_PIECE);
    for (const auto& name : names) {
        const std::string path = find_game_file(use_prefix, name);
        if (path.empty()) continue;
        std::ifstream file(native_path(path), std::ios::binary);
        while (file) {
            file.read(piece.data(), std::streamsize(piece.size()));
            for (std::streamsize i = 0; i < file.gcount(); ++i) sum += uint8_t(piece[size_t(i)]);
        }
    }
    return sum;
}

std::vector<std::string> configuration_paths() { return {configuration_path(), shipped_list_path()}; }

int lookup_game(uint32_t sum) {
    for (const std::string& path : configuration_paths()) {
        if (const long version = lookup_in(path, sum); version >= 0) return int(version);
    }
    return 0;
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
    const uint32_t sum = file_sum({"viewdir", "logdir", "picdir", "snddir", "words.tok", "object"}, false);
    return setup_version_v2(identify(v2_loader(), sum), sum);
}

int identify_v3() {
    const uint32_t sum = file_sum({"words.tok", "object"}, false) + file_sum({"dir"}, true);
    return setup_version_v3(identify(v3_loader(), sum), sum);
}

}  // namespace korvel
