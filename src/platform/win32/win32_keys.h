// The one place where a Windows keyboard message becomes a key code. It
// needs no Windows header: the message and virtual key numbers it knows are
// defined here, so the translation is checked on every platform.
#pragma once

#include <cstdint>

namespace korvel {

namespace win32_key {
// Window messages.
constexpr unsigned KEYDOWN = 0x0100;
constexpr unsigned CHAR = 0x0102;
constexpr unsigned SYSKEYDOWN = 0x0104;
// Virtual keys.
constexpr unsigned BACK = 8, TAB = 9, CLEAR = 12, RETURN = 13, SHIFT = 16, CONTROL = 17,
                   MENU = 18, ESCAPE = 27, SPACE = 32, PRIOR = 33, NEXT = 34, END = 35,
                   HOME = 36, LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40, DELETE_KEY = 46, NUMPAD0 = 96,
                   ADD = 107, SUBTRACT = 109, F1 = 112, F4 = 115, F10 = 121, F11 = 122,
                   F12 = 123;
}  // namespace win32_key

// The keyboard as a key message finds it.
struct win32_key_state {
    bool ctrl = false;
    bool left_alt = false;
    bool right_alt = false;  // AltGr on many layouts: its letters are characters
    bool held = false;       // the key was already down (bit 30 of the message's lParam)
};

struct win32_key_result {
    int code = 0;                    // the key code to queue; 0 queues nothing
    bool claimed = false;            // the key is handled here: no character message follows
    bool toggle_fullscreen = false;  // Alt+Enter
};

// Translates WM_KEYDOWN and WM_SYSKEYDOWN (by virtual key) and WM_CHAR (by
// character). Printable characters come from WM_CHAR, so the keyboard
// layout in use decides them; a key press gives the keys that are not
// characters (Tab, Enter, Esc, Backspace, the function, cursor and keypad
// keys) and letters with Ctrl or the left Alt. Held direction keys give one
// code. A key press that is not claimed goes on to the system, which makes
// its character message (or, with Alt+F4, closes the window).
win32_key_result translate_win32_key(unsigned message, unsigned wparam, const win32_key_state& state);

}  // namespace korvel
