/*
 * Builds every path of the running game's saved games under a home folder and makes the folders
 * they lie in. Slot, autosave and thumbnail paths all rest on game_save_folder, which names the
 * folder by the id or, without one, by a CRC over the game's own files. Nothing is cached: each
 * call reads the global state again, and without an id the files too. A path built before the id
 * is set therefore differs from one built after it.
 */
#include "savegame/save_paths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "core/crc32.h"
#include "core/environment.h"
#include "core/file_system.h"
#include "core/game_state.h"
#include "resources/file_lookup.h"
#include "resources/game_file.h"

namespace korvel {

namespace {

constexpr size_t MAX_ID_FOLDER = 8;
constexpr unsigned SAVE_FOLDER_MODE = 0755;
constexpr unsigned GAME_FOLDER_MODE = 0711;
constexpr size_t CRC_PIECE = 64 * 1024;
// The folder every game without an id shared before it had one of its own.
constexpr char OLDER_FOLDER[] = "_";

bool folder_safe(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

std::string save_folder(const std::string& home) { return home + "/.korvel"; }

// Slot 3 gives "/00000003.sav"; even the longest int fits the 24 bytes.
std::string numbered_file(const std::string& home, int slot) {
    char file[24];
    std::snprintf(file, sizeof file, "/%08d.sav", slot);
    return game_save_folder(home) + file;
}

// Carries crc on through the file piece by piece, so large files never sit in memory whole. An
// empty path leaves crc as it was.
uint32_t add_file(uint32_t crc, const std::string& path) {
    if (path.empty()) return crc;
    game_file file(path);
    std::vector<uint8_t> piece;
    for (uint64_t at = 0; file.read_at(at, CRC_PIECE, piece) && !piece.empty(); at += piece.size())
        crc = crc32_update(crc, piece.data(), piece.size());
    return crc;
}

}  // namespace

std::string running_game_id() {
    // The bound stops the read inside the array even when no zero byte ends the id.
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
        // The cast keeps bytes above 127 from giving a negative index where char is signed. The id
        // "a b" becomes "_612062".
        name += digits[uint8_t(c) >> 4];
        name += digits[uint8_t(c) & 15];
    }
    return name;
}

std::string content_folder_name(uint32_t content_crc) {
    char name[16];
    std::snprintf(name, sizeof name, "_%08x", unsigned(content_crc));
    return name;
}

uint32_t game_content_crc() {
    const std::string prefix(state.file_prefix, strnlen(state.file_prefix, sizeof state.file_prefix - 1));
    uint32_t crc = 0;
    // The order of the names shapes the CRC and so the folder name; changing it would leave
    // existing saves unfound.
    if (prefix.empty())
        for (const char* name : {"logdir", "picdir", "viewdir", "snddir"})
            crc = add_file(crc, find_file_in(state.game_dir, "", name));
    else
        crc = add_file(crc, find_file_in(state.game_dir, prefix, "dir"));
    return add_file(crc, find_file_in(state.game_dir, "", "words.tok"));
}

std::string game_save_folder(const std::string& home) {
    const std::string id = running_game_id();
    return save_folder(home) + "/" + (id.empty() ? content_folder_name(game_content_crc()) : game_folder_name(id));
}

std::string slot_file_path(const std::string& home, int slot) { return numbered_file(home, slot); }

std::string thumbnail_of(const std::string& save_path) {
    // Searches from the end, so a ".sav" in a folder name is not cut. Without any ".sav", the
    // whole path is kept.
    const size_t dot = save_path.rfind(".sav");
    return save_path.substr(0, dot) + ".png";
}

std::string autosave_path(const std::string& home) { return game_save_folder(home) + "/autosave.sav"; }

std::string older_save_path(const std::string& home) {
    if (!running_game_id().empty()) return "";
    return save_folder(home) + "/" + OLDER_FOLDER + "/00000000.sav";
}

std::string make_save_folders(const std::string& home) {
    std::string problem;
    // The parent comes first because the game's folder lies in it. An existing folder is no
    // failure, and only the first problem is reported.
    for (const auto& [folder, mode] : {std::pair{save_folder(home), SAVE_FOLDER_MODE},
                                       std::pair{game_save_folder(home), GAME_FOLDER_MODE}})
        if (const int error = make_folder(folder, mode); error != 0 && error != EEXIST && problem.empty())
            problem = folder + ": cannot be made: " + std::strerror(error);
    return problem;
}

}  // namespace korvel
