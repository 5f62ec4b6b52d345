// Key codes as the game sees them: characters in the low byte, PC scan codes
// in the high byte for extended keys, and the program's own special keys.
#pragma once

namespace korvel {

constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_TAB = 9;
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_F1 = 0x3B00;  // F1..F10 are 0x3B00..0x4400
constexpr int KEY_F2 = 0x3C00;
constexpr int KEY_F10 = 0x4400;
constexpr int KEY_HOME = 0x4700;
constexpr int KEY_UP = 0x4800;
constexpr int KEY_PGUP = 0x4900;
constexpr int KEY_LEFT = 0x4B00;
constexpr int KEY_CENTER = 0x4C00;
constexpr int KEY_RIGHT = 0x4D00;
constexpr int KEY_END = 0x4F00;
constexpr int KEY_DOWN = 0x5000;
constexpr int KEY_PGDN = 0x5100;
constexpr int KEY_DELETE = 0x5300;
// Korvel's own keys, which the drivers keep from the game (own_keys.h): no
// game of ours binds them, and each is a control code that no keyboard
// sends for another key (unlike Ctrl+M, Enter's code, or Ctrl+I, Tab's).
constexpr int KEY_FAST_FORWARD = 6;  // Ctrl+F, held
constexpr int KEY_MUTE = 14;         // Ctrl+N
constexpr int KEY_SETTINGS = 15;     // Ctrl+O, opens the settings screen (input/wait.h)
constexpr int KEY_MOUSE_LEFT = 0xF101;
constexpr int KEY_MOUSE_RIGHT = 0xF202;
constexpr int KEY_POSITION_DISPLAY = 0xFF61;  // F11
constexpr int KEY_PRIORITY_VIEW = 0xFFC8;     // F12

// PC keyboard scan code of a letter, for Alt+letter (A..Z, either case).
int letter_scan_code(char letter);

}  // namespace korvel
