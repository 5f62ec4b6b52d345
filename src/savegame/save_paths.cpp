/*
 * Builds the path of the saved game from a home folder and the running game's id, and creates the
 * folders along it. save_file_path and make_save_folders both go through game_save_folder, so the
 * folder created is the one the file goes in.
 */
#include "savegame/save_paths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/environment.h"
#include "core/file_system.h"
#include "core/game_state.h"

namespace korvel {

namespace {

constexpr size_t MAX_ID_FOLDER = 8;
constexpr int SLOT = 0;
constexpr unsigned SAVE_FOLDER_MODE = 0755;
constexpr unsigned GAME_FOLDER_MODE = 0711;

bool folder_safe(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

std::string save_folder(const std::string& home) { return home + "/.korvel"; }

std::string game_save_folder(const std::string& home) {
    return save_folder(home) + "/" + game_folder_name(running_game_id());
}

}  // namespace

std::string running_game_id() {
    // Stops before the array's last byte, so the read stays inside game_id even without a
    // terminator.
    return std::string(state.game_id, strnlen(state.game_id, sizeof state.game_id - 1));
}

int get_home_dir(std::string& home) {
    home = home_folder();
    if (home.empty()) home = absolute_env("KORVEL");
    return home.empty() ? -1 : 0;
}

std::string game_folder_name(std::string_view game_id) {
    bool plain = !game_id.empty() && game_id.size() <= MAX_ID_FOLDER;
    for (const char c : game_id) plain = plain && folder_safe(c);
    if (plain) return std::string(game_id);
    static constexpr char digits[] = "0123456789abcdef";
    std::string name = "_";
    for (const char c : game_id) {
        // The cast keeps the index in 0..15 where char is signed. The id "A.B" becomes "_412e42",
        // and the empty id just "_".
        name += digits[uint8_t(c) >> 4];
        name += digits[uint8_t(c) & 15];
    }
    return name;
}

std::string save_file_path(const std::string& home) {
    char file[16];
    std::snprintf(file, sizeof file, "/%08d.sav", SLOT);
    return game_save_folder(home) + file;
}

std::string make_save_folders(const std::string& home) {
    std::string problem;
    // The parent comes first because the game's folder lies inside it. A folder that already
    // exists counts as success, and the first failure is the one reported.
    for (const auto& [folder, mode] : {std::pair{save_folder(home), SAVE_FOLDER_MODE},
                                       std::pair{game_save_folder(home), GAME_FOLDER_MODE}})
        if (const int error = make_folder(folder, mode); error != 0 && error != EEXIST && problem.empty())
            problem = folder + ": cannot be made: " + std::strerror(error);
    return problem;
}

}  // namespace korvel
