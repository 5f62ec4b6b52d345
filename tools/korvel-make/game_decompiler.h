// A version 2 game folder read back into a folder of korvel-make sources:
// game.txt, words.txt, objects.txt, each logic as a logic script (see
// logic_decompiler.h), each picture a picture source gives the bytes of as
// that source, and the other pictures, the views and the sounds as their
// bytes, which game.txt names with "raw", so that `korvel-make game` builds
// the game again with the same resources, byte for byte.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>

#include "logic_decompiler.h"
#include "source_text.h"

namespace korvel::make {

// The resources of a version 2 game folder, found whatever the letter
// case of its file names.
struct game_resources {
    std::array<std::map<int, bytes>, 4> resources;  // logic, picture, view, sound: number -> bytes
    bytes words_tok, object;
};

// runtime_error naming the file for a folder that is no version 2 game or
// a directory entry that leads nowhere.
game_resources read_game(const std::string& folder);

// The words of a game's words.tok as the decompiler names them.
decompile_words words_of(const bytes& words_tok);

// How many logics came back in each form.
struct decompile_counts {
    int structured = 0;
    int byte_lines = 0;
    int raw = 0;  // kept as a raw resource
    int pictures = 0;  // pictures as picture sources
    int others = 0;    // pictures, views and sounds kept as their bytes
};

// Writes the game's sources into out_folder.
decompile_counts decompile_game(const std::string& game_folder, const std::string& out_folder);

// The source of one logic of the game.
decompiled_logic decompile_one_logic(const std::string& game_folder, int number);

}  // namespace korvel::make
