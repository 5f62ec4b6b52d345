#include "platform/win32/win32_keys.h"

#include "input/keys.h"

namespace korvel {

namespace {

using namespace win32_key;

struct key_row {
    unsigned vk;
    int code;
    bool repeats;  // false: a held key gives one code
};

// The keys that are not characters, in virtual key order.
constexpr key_row key_table[] = {
    {BACK, KEY_BACKSPACE, true},
    {TAB, KEY_TAB, true},
    {CLEAR, KEY_CENTER, true},  // keypad 5 with Num Lock off
    {RETURN, KEY_ENTER, true},
    {SHIFT, 0, true},
    {CONTROL, 0, true},
    {MENU, 0, true},  // claimed, so a lone Alt does not open the window menu
    {ESCAPE, KEY_ESCAPE, true},
    {PRIOR, KEY_PGUP, false},
    {NEXT, KEY_PGDN, false},
    {END, KEY_END, false},
    {HOME, KEY_HOME, false},
    {LEFT, KEY_LEFT, false},
    {UP, KEY_UP, false},
    {RIGHT, KEY_RIGHT, false},
    {DOWN, KEY_DOWN, false},
    {DELETE_KEY, KEY_DELETE, false},
    {NUMPAD0 + 1, KEY_END, false},  // keypad digits steer, whatever Num Lock says
    {NUMPAD0 + 2, KEY_DOWN, false},
    {NUMPAD0 + 3, KEY_PGDN, false},
    {NUMPAD0 + 4, KEY_LEFT, false},
    {NUMPAD0 + 5, KEY_CENTER, true},  // stop
    {NUMPAD0 + 6, KEY_RIGHT, false},
    {NUMPAD0 + 7, KEY_HOME, false},
    {NUMPAD0 + 8, KEY_UP, false},
    {NUMPAD0 + 9, KEY_PGUP, false},
    {ADD, '+', true},
    {SUBTRACT, '-', true},
    {F1, 0x3B00, true},
    {F1 + 1, 0x3C00, true},
    {F1 + 2, 0x3D00, true},
    {F4, 0x3E00, true},
    {F1 + 4, 0x3F00, true},
    {F1 + 5, 0x4000, true},
    {F1 + 6, 0x4100, true},
    {F1 + 7, 0x4200, true},
    {F1 + 8, 0x4300, true},
    {F10, 0x4400, true},
    {F11, KEY_POSITION_DISPLAY, true},
    {F12, KEY_PRIORITY_VIEW, true},
};

win32_key_result key_press(unsigned vk, const win32_key_state& state) {
    if (vk == RETURN && state.left_alt) return {0, true, !state.held};
    // Alt+F4 closes the window, as everywhere on the desktop.
    if (vk == F4 && (state.left_alt || state.right_alt)) return {};
    for (const key_row& row : key_table)
        if (row.vk == vk) return {state.held && !row.repeats ? 0 : row.code, true};
    if (vk < 'A' || vk > 'Z' || state.right_alt) return {};
    if (state.ctrl) return {int(vk) - 64, true};
    if (state.left_alt) return {letter_scan_code(char(vk)) << 8, true};
    return {};
}

}  // namespace

win32_key_result translate_win32_key(unsigned message, unsigned wparam, const win32_key_state& state) {
    switch (message) {
    case KEYDOWN:
    case SYSKEYDOWN: return key_press(wparam, state);
    // Control characters came as their key presses; other characters have
    // no glyph in the game's font.
    case CHAR: return {wparam >= ' ' && wparam <= '~' ? int(wparam) : 0, true};
    default: return {};
    }
}

}  // namespace korvel
