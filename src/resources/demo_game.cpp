/*
 * Finds the shipped demo folder and accepts it only when it holds a words.tok.
 */
#include "resources/demo_game.h"

#include "resources/file_lookup.h"
#include "resources/identify.h"

namespace korvel {

std::string demo_folder() {
    const std::string folder = shipped_path("demo");
    return !folder.empty() && has_words_tok(folder) == 1 ? folder : "";
}

}  // namespace korvel
