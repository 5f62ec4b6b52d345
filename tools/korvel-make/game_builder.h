// The game builder: a folder of sources to a version 2 game folder.
//
// The source folder holds game.txt, one line for each part of the game, in
// any order (file names are relative to the folder):
//
//   logic N FILE             logic N (0..255) from a logic script; the
//                            game needs a logic 0
//   logic N FILE raw         (or picture, view, sound) the resource's bytes
//                            as the file holds them
//   picture N FILE           picture N from a picture source
//   view N FILE              view N from a view source
//   sound N FILE             sound N from a sound source
//   words FILE               the word list: a word number and its words on
//                            each line ("20 look examine")
//   objects FILE             the inventory items: a starting room and the
//                            item's name on each line ("3 brass key"; 255
//                            is carried)
//
// A word with letters beyond a-z, digits, ' and - is written in quotes.
//
// The game folder gets LOGDIR, PICDIR, VIEWDIR, SNDDIR, VOL.0, WORDS.TOK and
// OBJECT (enciphered with the game files' key), and korvel.map, the map of
// the logics to their sources that Korvel's debugger reads: for each logic
// the offset and source line of every statement and the names its sources
// define (the format is in logic/source_map.h). Everything is compiled
// before anything is written, and each file is written whole or not at
// all, so a mistake leaves the folder as it was. The same sources always
// give the same bytes.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "game_files.h"
#include "logic_compiler.h"
#include "source_text.h"

namespace korvel::make {

struct built_game {
    int resources = 0;
    uint32_t sum = 0;  // the sum of the directories, WORDS.TOK and OBJECT that identifies a game
};

// A logic's part of a map: its statements' places and names, and the
// CRC-32 of the bytes they describe, by which Korvel knows a logic rebuilt
// since.
struct mapped_logic {
    logic_places places;
    uint32_t crc = 0;
};

// A map of the logics, their source files named from source_folder. With
// the game's sum it is the game's korvel.map; without, the map of a logic
// compiled alone, which names no game and so is no game's map.
std::string map_text(std::optional<uint32_t> sum, const std::map<int, mapped_logic>& logics,
                     const std::string& source_folder);

// Builds the game, its map written to map_file ("" for korvel.map in the
// game folder); compile_error for a mistake in a source, runtime_error for
// a file that cannot be read or written.
built_game build_game(const std::string& source_folder, const std::string& game_folder,
                      const std::string& map_file = "");

// An included file beside the file that includes it, read from disk.
std::optional<included_file> read_included_file(const std::string& name, const std::string& from);

// The word list's words and numbers; compile_error for a bad line.
word_list read_words(std::string_view source, const std::string& file);
// The object list's items; compile_error for a bad line.
item_list read_objects(std::string_view source, const std::string& file);

}  // namespace korvel::make
