// A library of games: a folder whose subfolders (and theirs) hold games,
// folders or zip archives, listed by title so a player picks one by name.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace korvel {

struct library_game {
    std::string place;  // where below the library: "kq1", "sierra/kq1", "fan/quest.zip"
    std::string title;  // the game lists' title, else the folder name and the game's prefix
};

struct library_listing {
    std::vector<library_game> games;  // by title, then place
    std::string problem;              // why the listing is short or empty, or ""
};

// Folders looked into at most while listing, and games listed at most: a
// library of any size is listed in bounded time.
constexpr size_t LIBRARY_FOLDERS_MAX = 20000;
constexpr size_t LIBRARY_GAMES_MAX = 2000;

// The games in the library folder's subfolders and in the folders below
// those (two levels down), hidden ones left out. A game's folder is not
// looked into further.
library_listing list_library(const std::string& folder);

// Gives the game at place below the library folder the title, in the
// player's own game list (resources/identify.h, list_game); false with
// problem saying why when it holds no game any more or the list cannot be
// written.
bool rename_library_game(const std::string& folder, const std::string& place, const std::string& title,
                         std::string& problem);

}  // namespace korvel
