// The sixteen colours of the game palette by name, for what the interpreter
// draws itself: menus, windows, buttons, the status line, the inventory
// screen and the folder chooser.
#pragma once

#include <cstdint>

namespace korvel {

enum palette_colour : uint8_t {
    BLACK = 0,
    BLUE = 1,
    GREEN = 2,
    CYAN = 3,
    RED = 4,
    MAGENTA = 5,
    BROWN = 6,
    LIGHT_GREY = 7,
    DARK_GREY = 8,
    LIGHT_BLUE = 9,
    LIGHT_GREEN = 10,
    LIGHT_CYAN = 11,
    LIGHT_RED = 12,
    LIGHT_MAGENTA = 13,
    YELLOW = 14,
    WHITE = 15,
};

// Set in a dark colour, this bit gives its bright twin (BLUE to LIGHT_BLUE).
constexpr uint8_t BRIGHT_BIT = 8;

}  // namespace korvel
