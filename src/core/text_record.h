// The text output's record: the status line, the open message window and
// the texts of the windows opened so far, and the formatter's buffers.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/game_state.h"

namespace korvel {

using text_buffer = std::array<char, MAX_LEN>;

// The message window: what it covers, its text, and the texts of those
// opened before it.
struct window_record {
    std::vector<uint8_t> saved;
    std::optional<std::string> text;
    std::deque<std::string> history;
    int64_t dropped = 0;  // older texts no longer in history
};

struct text_record {
    int position_shown = 0;
    std::optional<std::string> status_text;  // the status line's text while it is shown
    window_record window;
    text_buffer result = {};  // what format_text returns
    text_buffer pass = {};    // the copy of result expanded again
    // The inventory screen's slots: slot i holds the number of the i-th
    // carried item; the spare zeroed slots are what an empty list hands out.
    std::vector<uint8_t> inventory_items;
};

}  // namespace korvel
