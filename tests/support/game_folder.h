// Tiny version 2 game folders for tests, built in a fresh temporary folder
// that is removed again when the game_folder goes out of scope.
//
//   korvel::test::game_folder game;                          // lower-case names
//   game.add_resource(korvel::RES_PICTURE, 3, {0xF0, 0x01, 0xFF});
//   game.add_resource(korvel::RES_VIEW, 0, view_bytes, 1);   // in vol.1
//   game.add_words({{"look", 20}, {"door", 31}});
//   game.add_objects({{"key", 4}, {"lamp", 255}}, {.enciphered = true});
//   game.add_file("vol.2", {0x34, 0x12});                    // a broken volume
//   korvel::state.game_dir = game.path();
//
// The four directory files exist from the start (empty), so the folder is a
// game from the first line; every add_resource rewrites its directory file
// and its volume. Logic bytes come from the logic compiler (logic_compiler.h).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game_files.h"
#include "support/temp_dir.h"

namespace korvel::test {

using bytes = std::vector<uint8_t>;
using make::encode_objects;
using make::encode_words;
using make::item_list;
using make::object_file_options;
using make::word_list;

enum class name_case { lower, upper };

class game_folder {
public:
    explicit game_folder(name_case names = name_case::lower);
    game_folder(const game_folder&) = delete;
    game_folder& operator=(const game_folder&) = delete;

    // The folder, without a trailing "/".
    const std::string& path() const { return path_; }
    // The path of a file in the folder (name taken as given).
    std::string file(const std::string& name) const;

    // type is RES_LOGIC, RES_SOUND, RES_VIEW or RES_PICTURE; number 0..255.
    game_folder& add_resource(int type, int number, const bytes& data, int volume = 0);
    game_folder& add_words(const word_list& words);
    game_folder& add_objects(const item_list& items, object_file_options options = {});
    // Writes the bytes as given under exactly this name (for broken files).
    game_folder& add_file(const std::string& name, const bytes& data);
    game_folder& remove_file(const std::string& name);

    // A game file's name in this folder's letter case ("logdir" -> "LOGDIR").
    std::string game_name(const std::string& name) const;

private:
    void write_directory(int type);

    temp_dir dir_;
    std::string path_ = dir_.str();
    name_case names_;
    std::map<int, bytes> volumes_;
    std::map<int, std::map<int, uint32_t>> directories_;  // type -> number -> directory entry
};

}  // namespace korvel::test
