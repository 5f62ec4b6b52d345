// agi-pack: turns a version 2 game folder into a version 3 one, for game
// authors and for tests of the version 3 loader.
#pragma once

#include <array>
#include <set>
#include <string>
#include <vector>

namespace korvel::pack {

struct pack_options {
    std::string input;   // the version 2 game folder
    std::string output;  // a new or empty folder
    std::string prefix;  // 1 to 8 letters or digits; "" takes the game's id, or KV
    // Resource types (RES_LOGIC ...) whose data are LZW-compressed when that
    // makes them smaller.
    std::set<int> compress = {1, 2, 3, 4};
    bool nibble_all = true;          // nibble-pack every picture that can be
    std::set<int> nibble_pictures;   // else only these
    int volumes = 0;                 // 1..15 to spread the resources; 0 keeps their volumes
    bool agds = false;               // messages use the AGDS key
};

struct pack_report {
    std::string error;               // why nothing (or not all) was written; "" on success
    std::vector<std::string> notes;  // what could not be done as asked, and the summary
    // The resources left out because their directory entry leads to nothing
    // readable (a volume too short or missing), one line each.
    std::vector<std::string> warnings;
};

// Packs the game. Returns the exit status: 0, or 3 (no version 2 game, or
// options that cannot be met), 4 (a file that cannot be read or written).
// Real games carry directory entries that lead past the end of a volume and
// play since they never load them: those resources are left out of the
// packed game, with a warning each, and the rest packed.
int pack_game(const pack_options& options, pack_report& report);

// Whether a prefix can name the files: 1 to 8 letters or digits.
bool valid_prefix(const std::string& prefix);

}  // namespace korvel::pack
