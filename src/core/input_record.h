// The input's record: string entry (get.string, get.num), the input mode
// put aside, the pointer, and get.num's text.
#pragma once

#include "core/game_state.h"

namespace korvel {

struct pointer_position {
    int x = 0;
    int y = 0;
};

// The string get.string or get.num is taking, and where it goes.
struct entry_state {
    int entry_col = 0;
    int entry_row = 0;
    int entry_max = 0;
    char* entry_target = nullptr;
    char entry_text[STRING_LENGTH + 1] = {};
    int entry_len = 0;
};

// Who takes the input besides state.input_mode: the string entry, and the
// mode set_input_mode put aside. A game's start makes it afresh.
struct input_holder {
    entry_state entry;
    int saved_input_mode = -1;
};

struct input_record {
    input_holder holder;
    pointer_position pointer;
    // get.num's own text; it keeps what was typed between calls.
    char number_text[STRING_LENGTH + 1] = {};
};

}  // namespace korvel
