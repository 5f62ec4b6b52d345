// Game identification: a sum over the game's main files is looked up in the
// configuration list, which gives the interpreter version to emulate.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvel {

// Identify the game in game_dir (and file_prefix) by the sum of its main
// files and set up the version to emulate: 0, or STATUS_VERSION when the
// listed version cannot be emulated for games of this layout.
int identify_v2();
int identify_v3();
// An interpreter version as players know it: "2.917" for 0x2917,
// "3.002.149" for 0x3149.
std::string version_text(int version);
uint32_t file_sum(const std::vector<std::string>& names, bool use_prefix);
// The same sum over the files of another folder, with the prefix given.
uint32_t file_sum_in(const std::string& folder, const std::string& prefix, const std::vector<std::string>& names);
int lookup_game(uint32_t sum);
// The title the lists give the sum (without its properties, which are not
// applied), or none when no list has it. Nothing is logged.
std::optional<std::string> listed_title(uint32_t sum);
// The sum of the game in a folder, as its detection would compute it, and
// its version 3 prefix ("" for a version 2 game); none when the folder
// holds neither layout's files.
struct game_sum {
    uint32_t sum;
    std::string prefix;
};
std::optional<game_sum> sum_of_game(const std::string& folder);
int setup_version_v2(int v, uint32_t sum);
int setup_version_v3(int v, uint32_t sum);
// The configuration list of the player or the system: the user's file when
// it exists, else the system one.
std::string configuration_path();
// The lists lookup_game reads, in order: that one, then the list shipped
// with Korvel ("" when it cannot be found).
std::vector<std::string> configuration_paths();
// The player's own list (configuration_path() once it exists), "" without
// a configuration folder.
std::string own_list_path();

// The longest title written into a game list, in bytes: as much as a row
// of the library shows.
constexpr size_t LISTED_TITLE_MAX = 35;
// What a player may type into a title: printable ASCII but '#', which
// starts a comment in a list.
bool title_character(int c);
// The title as a list line can hold it: control bytes and '#' become
// blanks, blanks at either end go, and it is cut to LISTED_TITLE_MAX bytes
// (never inside a UTF-8 letter).
std::string listed_title_text(const std::string& title);
// Gives the game of that sum the title in the player's own list: its line
// there is replaced, or one is added, every other line kept. The version and
// properties the lists give the game stay; an unlisted game gets the
// version it runs as (2.917, or 3.002.149 for the version 3 layout). While
// the player has no list yet, the new one starts from the lines of the list
// read instead (/etc/korvel.conf), whose games would otherwise be lost.
// False, with problem saying why, when nothing is left of the title or the
// list cannot be read or written.
bool list_game(uint32_t sum, bool version3, const std::string& title, std::string& problem);
// How many times list_game has changed a list in this process, so what was
// looked up in the lists can be looked up again.
uint64_t game_list_changes();
// The folder's own name, also for "." and a path ending in a separator.
std::string folder_title(const std::string& folder);

// A file or folder shipped with Korvel: beside the program in the build
// tree, in share/korvel beside its bin folder once installed; "" when
// neither is there.
std::string shipped_path(const std::string& name);

}  // namespace korvel
