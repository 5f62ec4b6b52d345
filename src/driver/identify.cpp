/*
 * Identifies a version 2 game by adding up the bytes of its directory, word and object files and
 * looking the sum up in a configuration file. A matching line supplies the interpreter version and
 * may switch on run options, so the lookup has to come before the version setup, which reads those
 * options. The setup then settles the loader's version and adapts the command table to it, or
 * refuses a version it does not support.
 */
#include "driver/identify.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "console/console.h"
#include "core/game_state.h"
#include "core/options.h"
#include "core/status.h"
#include "driver/settings.h"
#include "logic/command_table.h"
#include "resources/file_lookup.h"
#include "resources/resource_loader.h"

namespace korvel {

namespace {

constexpr size_t SUM_PIECE = 8000;
constexpr size_t CONFIG_LINE_MAX = 255;

// Versions a version 2 game may be set up for.
constexpr int supported_v2_versions[] = {0x2089, 0x2272, 0x2440, 0x2917, 0x2936};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Cuts the comment and the trailing blanks and tabs.
std::string clean_line(std::string line) {
    // The length cut comes first, so a '#' beyond the limit is not seen. A '#' within it starts a
    // comment even inside a title.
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
    // Leaves pos just after the field. At the end of the line the result is empty, which
    // match_line takes as a missing field.
    return line.substr(start, pos - start);
}

// Reads "[letters]" at the start of the description and returns the title.
std::string apply_properties(std::string rest) {
    // "[am] Quest" sets agds_mode and agi_mouse and returns "Quest". Options are switched on here
    // but not off, and unknown letters are ignored.
    if (rest.empty() || rest[0] != '[') return rest;
    size_t i = 1;
    for (; i < rest.size() && rest[i] != ']'; ++i) {
        if (rest[i] == 'a') options.agds_mode = 1;
        else if (rest[i] == 'A') options.amiga_padded = 1;
        else if (rest[i] == 'm') options.agi_mouse = 1;
    }
    // Steps over the ']'. When it is missing, i is already at the end and the title comes out
    // empty.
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
    // Base 0 lets the prefix choose the notation, so "0x1f" and "31" both match a sum of 31.
    if (uint32_t(std::strtoul(sum_field.c_str(), nullptr, 0)) != sum) return -1;
    while (pos < line.size() && is_blank(line[pos])) ++pos;
    std::string rest = line.substr(pos);
    const size_t end = rest.find_first_of("\r\n");
    if (end != std::string::npos) rest.resize(end);
    // apply_properties changes the options, so it must run after the sum has matched; otherwise
    // another game's letters would take effect.
    console_print("AGI game detected: %s\n\n", apply_properties(rest).c_str());
    // The version needs its 0x: "0x2917" reads as hexadecimal, while "2917" would be decimal and
    // equal none of the supported versions.
    return std::strtol(version_field.c_str(), nullptr, 0);
}

}  // namespace

std::string configuration_path() {
    if (const std::string folder = config_folder(); !folder.empty()) {
        const std::string user_file = folder + "/korvel.conf";
        // The user's file wins as a whole when it can be opened; the two files are not merged.
        if (std::ifstream(user_file).good()) return user_file;
    }
    return "/etc/korvel.conf";
}

uint32_t file_sum(const std::vector<std::string>& names, bool use_prefix) {
    uint32_t sum = 0;
    std::vector<char> piece(SUM_PIECE);
    for (const auto& name : names) {
        const std::string path = find_game_file(use_prefix, name);
        // A missing file adds nothing to the sum and is not an error.
        if (path.empty()) continue;
        std::ifstream file(path, std::ios::binary);
        while (file) {
            file.read(piece.data(), std::streamsize(piece.size()));
            // The last read usually falls short and ends the outer loop, but gcount still reports
            // its bytes. The cast keeps a byte such as 0xFF at 255 where char is signed.
            for (std::streamsize i = 0; i < file.gcount(); ++i) sum += uint8_t(piece[size_t(i)]);
        }
    }
    return sum;
}

int lookup_game(uint32_t sum) {
    std::ifstream file(configuration_path());
    if (!file) return 0;
    std::string line;
    while (std::getline(file, line)) {
        const long version = match_line(line, sum);
        // The first matching line wins. A version of 0 has the same effect as no match, since 0 is
        // also what an unlisted game returns.
        if (version >= 0) return int(version);
    }
    return 0;
}

// Expects the loader's version to hold v already; v itself serves to tell an unlisted game, which
// falls back to 0x2917.
int setup_version_v2(int v, uint32_t sum) {
    resource_loader& loader = v2_loader();
    if (v == 0) {
        console_print("Unknown v2 Sierra game: %08x\n\n", sum);
        loader.version = 0x2917;
    }
    // Overrides the listed version as well as the fallback.
    if (options.agds_mode) loader.version = 0x2440;
    for (int supported : supported_v2_versions) {
        if (loader.version == supported) {
            adjust_commands_for_version(supported);
            return STATUS_OK;
        }
    }
    console_print("** Cannot setup for unknown version\n");
    return STATUS_VERSION;
}

std::string version_text(int version) {
    char text[24];
    const int major = version >> 12;
    // 0x2917 splits into 2 and 0x917 and prints "2.917"; 0x3149 prints "3.002.149".
    std::snprintf(text, sizeof text, major == 3 ? "%x.002.%03x" : "%x.%03x", major, version & 0xFFF);
    return text;
}

int identify_v2() {
    const uint32_t sum = file_sum({"viewdir", "logdir", "picdir", "snddir", "words.tok", "object"}, false);
    console_print("Computed CRC: 0x%05x\n", sum);
    const int v = lookup_game(sum);
    state.crc = sum;
    // Keeps the lookup's own answer, 0 for an unlisted game, because the setup below may replace
    // the loader's version.
    state.listed_version = v;
    v2_loader().version = v;
    return setup_version_v2(v, sum);
}

}  // namespace korvel
