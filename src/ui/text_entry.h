// A line of text the player types into a dialog (a saved game's
// description, a game's title in the library): the text offered stays
// until the player types, which replaces it, or presses Backspace, which
// edits it.
#pragma once

#include <cstddef>
#include <string>

namespace korvel {

struct text_entry {
    std::string text;
    size_t most = 0;  // bytes it may hold
    bool (*allowed)(int key) = nullptr;  // the characters it takes
    bool offered = true;  // the text is the one offered, untouched
};

enum class entry_step { changed, done, cancelled, ignored };

// Enter is done, Esc cancelled, Backspace and an allowed character (while
// there is room) change the text; any other key is ignored.
entry_step take_entry_key(text_entry& entry, int key);

}  // namespace korvel
