/*
 * Lists the games in a library folder and gives them titles. list_library walks the folder and one
 * level below it, identifies each folder or zip archive by its game's sum, and sorts what it found
 * by title. Titles are looked up by sum, so renaming works out the sum again from the game's place
 * and records the new title under it.
 */
#include "resources/game_library.h"

#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "resources/game_archive.h"
#include "resources/identify.h"

namespace korvel {

namespace {

namespace fs = std::filesystem;

struct library_walk {
    library_listing listing;
    // Counted over the whole walk, nested folders and archives included.
    size_t folders = 0;
};

// The sum of the game in a folder or a zip archive; none when it holds none.
std::optional<game_sum> sum_at(const std::string& path) {
    if (!has_zip_suffix(path) || !is_zip_file(path)) return sum_of_game(path);
    std::string inside;
    std::string problem;
    // The cheap look at the names comes first, as opening unpacks game files. Opening also closes
    // any archive that was open before.
    if (!archive_holds_game(path) || open_game_archive(path, inside, problem) != 0) return std::nullopt;
    std::optional<game_sum> sum = sum_of_game(inside);
    close_game_archive();
    return sum;
}

// The title of the game at a folder or archive, or none when it holds no game.
std::optional<std::string> title_of(const std::string& path, const std::string& name) {
    const std::optional<game_sum> sum = sum_at(path);
    if (!sum) return std::nullopt;
    // An empty listed title counts as none, so the name is used instead.
    if (std::optional<std::string> listed = listed_title(sum->sum); listed && !listed->empty()) return listed;
    return sum->prefix.empty() ? name : name + " (" + sum->prefix + ")";
}

// Asked before each entry, so reaching a limit on the very last entry leaves no message.
bool full(library_walk& walk) {
    if (walk.listing.games.size() >= LIBRARY_GAMES_MAX) {
        walk.listing.problem = "more than " + std::to_string(LIBRARY_GAMES_MAX) + " games; the rest are not listed";
        return true;
    }
    if (walk.folders >= LIBRARY_FOLDERS_MAX) {
        walk.listing.problem =
            "more than " + std::to_string(LIBRARY_FOLDERS_MAX) + " folders; the rest are not looked into";
        return true;
    }
    return false;
}

// Looks at the entries of one folder; depth 1 is the library's own.
void walk_folder(library_walk& walk, const fs::path& folder, const std::string& lead, int depth) {
    std::error_code error;
    fs::directory_iterator entries(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        // The counts do not go down, so the outer walk stops at its next entry too.
        if (full(walk)) return;
        const std::string name = entries->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        const std::string path = entries->path().string();
        std::error_code type_error;
        std::optional<std::string> title;
        if (entries->is_directory(type_error)) {
            ++walk.folders;
            title = title_of(path, name);
            // A folder that holds a game is not searched further. At depth 2 the descent ends:
            // "a/b" can be listed, "a/b/c" cannot.
            if (!title && depth < 2) walk_folder(walk, entries->path(), lead + name + "/", depth + 1);
        } else if (has_zip_suffix(name) && is_zip_file(path)) {
            // An archive is a folder to look into as much as a folder is.
            ++walk.folders;
            // Drops the four characters of ".zip", which has_zip_suffix has just confirmed:
            // "quest.zip" gives "quest".
            title = title_of(path, name.substr(0, name.size() - 4));
        }
        // The place keeps the lead and the suffix, as in "old/quest.zip", so that
        // rename_library_game can join it to the folder again.
        if (title) walk.listing.games.push_back({lead + name, *title});
    }
}

}  // namespace

library_listing list_library(const std::string& folder) {
    library_walk walk;
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        walk.listing.problem = fs::exists(folder, error) ? "is not a folder" : "no longer exists";
        return walk.listing;
    }
    walk_folder(walk, folder, "", 1);
    std::sort(walk.listing.games.begin(), walk.listing.games.end(), [](const library_game& a, const library_game& b) {
        const int by_title = strcasecmp(a.title.c_str(), b.title.c_str());
        // Equal titles are ordered by place, so the result does not depend on the order of the
        // directory.
        return by_title != 0 ? by_title < 0 : a.place < b.place;
    });
    return walk.listing;
}

bool rename_library_game(const std::string& folder, const std::string& place, const std::string& title,
                         std::string& problem) {
    const std::string path = (fs::path(folder) / place).string();
    const std::optional<game_sum> sum = sum_at(path);
    if (!sum) {
        problem = path + " holds no game any more";
        return false;
    }
    return list_game(sum->sum, !sum->prefix.empty(), title, problem);
}

}  // namespace korvel
