// agi-pack: writes a version 3 copy of a version 2 AGI game.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_system.h"
#include "core/status.h"
#include "pack.h"
#include "resources/resource_loader.h"

namespace {

using korvel::pack::pack_options;

constexpr const char* USAGE =
    "usage: agi-pack [OPTIONS] GAME_FOLDER OUT_FOLDER\n"
    "Writes a version 3 copy of the version 2 game in GAME_FOLDER into OUT_FOLDER\n"
    "(a new or empty folder): PREFIXDIR, PREFIXVOL.0 and on, WORDS.TOK and OBJECT.\n"
    "Nothing is read or written outside the two folders.\n"
    "\n"
    "  --prefix NAME   1 to 8 letters or digits that begin the file names\n"
    "                  (default: the game's id, else KV); a prefix in small\n"
    "                  letters gives file names in small letters\n"
    "  --compress WHAT LZW-compress these resources when that makes them smaller:\n"
    "                  all (default), none, or a comma list of logic, picture,\n"
    "                  view, sound\n"
    "  --nibble WHICH  nibble-pack these pictures: all (default), none, or a\n"
    "                  comma list of picture numbers; a picture that cannot be\n"
    "                  packed exactly is compressed (or stored) instead\n"
    "  --volumes N     spread the resources over N volumes, 1 to 15 (default:\n"
    "                  each resource stays in the volume it was in)\n"
    "  --agds          the game is an AGDS game (its messages use that key)\n"
    "  --help          this text\n";

// What the command line came to. run looks at help first, then at error, and packs only when error
// is empty, since parsing stops at the first mistake with the rest unread.
struct parsed {
    pack_options options;
    std::string error;
    bool help = false;
};

// Splits "a,b,c"; empty items are refused.
bool each_item(const std::string& list, const auto& take) {
    size_t start = 0;
    // The test is <= so that a comma at the end still gives a last, empty item: for "a," start
    // becomes 2, the size, and the item "" is refused. An empty list fails the same way on the
    // first pass.
    while (start <= list.size()) {
        const size_t comma = list.find(',', start);
        const std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (item.empty() || !take(item)) return false;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return true;
}

// Clearing the set first makes a repeated option replace the earlier choice, defaults included. A
// refused item leaves the ones before it in the set, but parse then reports an error and run does
// not pack.
bool parse_compress(const std::string& value, pack_options& o) {
    o.compress.clear();
    if (value == "all") {
        o.compress = {korvel::RES_LOGIC, korvel::RES_SOUND, korvel::RES_VIEW, korvel::RES_PICTURE};
        return true;
    }
    if (value == "none") return true;
    return each_item(value, [&](const std::string& item) {
        constexpr std::pair<const char*, int> names[] = {
            {"logic", korvel::RES_LOGIC}, {"sound", korvel::RES_SOUND}, {"view", korvel::RES_VIEW},
            {"picture", korvel::RES_PICTURE}};
        for (const auto& [name, type] : names) {
            if (item == name) {
                o.compress.insert(type);
                return true;
            }
        }
        return false;
    });
}

// Takes digits without a sign or spaces. At most three of them keep atoi within int, then the
// range decides: with 0 to 255, "007" gives 7, while "256" is refused although out already holds
// it.
bool parse_number(const std::string& text, int low, int high, int& out) {
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::atoi(text.c_str());
    return out >= low && out <= high;
}

bool parse_nibble(const std::string& value, pack_options& o) {
    o.nibble_pictures.clear();
    // With "all" the set stays empty and the flag alone decides; with "none" both are off.
    o.nibble_all = value == "all";
    if (o.nibble_all || value == "none") return true;
    return each_item(value, [&](const std::string& item) {
        int n = 0;
        if (!parse_number(item, 0, 255, n)) return false;
        o.nibble_pictures.insert(n);
        return true;
    });
}

// Walks the arguments once, starting after the program name. The first mistake ends the walk, and
// so does --help, so a mistake before --help is reported and one after it is not seen. Options may
// stand before, between or after the folders; the first folder is the input, the second the
// output.
parsed parse(const std::vector<std::string>& argv) {
    const int argc = int(argv.size());
    parsed p;
    std::string folders[2];
    int folder_count = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            p.help = true;
            return p;
        }
        if (arg == "--agds") {
            p.options.agds = true;
            continue;
        }
        if (arg == "--prefix" || arg == "--compress" || arg == "--nibble" || arg == "--volumes") {
            if (i + 1 >= argc) {
                p.error = arg + ": the value is missing";
                return p;
            }
            // The next argument is the value whatever it looks like: in "--prefix --agds" the
            // prefix is "--agds", which valid_prefix refuses for its dashes.
            const std::string value = argv[++i];
            bool ok = true;
            if (arg == "--prefix") {
                p.options.prefix = value;
                ok = korvel::pack::valid_prefix(value);
            } else if (arg == "--compress") {
                ok = parse_compress(value, p.options);
            } else if (arg == "--nibble") {
                ok = parse_nibble(value, p.options);
            } else {
                ok = parse_number(value, 1, 15, p.options.volumes);
            }
            if (!ok) {
                p.error = arg + ": \"" + value + "\" is not a value it takes";
                return p;
            }
            continue;
        }
        // A single dash does not count as an option, so "-x" goes on to be taken as a folder.
        if (arg.rfind("--", 0) == 0) {
            p.error = arg + ": no such option";
            return p;
        }
        if (folder_count == 2) {
            p.error = arg + ": one folder too many";
            return p;
        }
        folders[folder_count++] = arg;
    }
    // Earlier mistakes have returned by now, so this cannot cover up another message.
    if (folder_count < 2) p.error = folder_count == 0 ? "the game folder is missing" : "the output folder is missing";
    p.options.input = folders[0];
    p.options.output = folders[1];
    return p;
}

int run(int argc, char** argv) {
    const parsed p = parse(korvel::program_arguments(argc, argv));
    if (p.help) {
        std::fputs(USAGE, stdout);
        return korvel::STATUS_OK;
    }
    if (!p.error.empty()) {
        std::fprintf(stderr, "agi-pack: %s\n\n%s", p.error.c_str(), USAGE);
        return korvel::STATUS_NO_GAME;
    }
    korvel::pack::pack_report report;
    const int status = korvel::pack::pack_game(p.options, report);
    // The report is printed before the status is looked at, as pack_game may have gathered
    // warnings and notes before it failed.
    for (const std::string& warning : report.warnings) std::fprintf(stderr, "agi-pack: warning: %s\n", warning.c_str());
    for (const std::string& note : report.notes) std::printf("agi-pack: %s\n", note.c_str());
    if (status != korvel::STATUS_OK) std::fprintf(stderr, "agi-pack: %s\n", report.error.c_str());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    korvel::use_plain_line_ends();
    // bad_alloc is itself a std::exception, so its handler has to come first to give its own
    // status.
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("agi-pack: out of memory\n", stderr);
        return korvel::STATUS_NO_MEMORY;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "agi-pack: %s\n", e.what());
        return korvel::STATUS_FILE;
    }
}
