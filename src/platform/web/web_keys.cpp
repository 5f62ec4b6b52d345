#include "platform/web/web_keys.h"

#include "input/keys.h"

namespace korvel {

namespace {

struct key_row {
    std::string_view code;
    int key;
    bool repeats;  // false: a held key gives one code
};

// The keys that are not characters, by the DOM's name of the physical key.
constexpr key_row key_table[] = {
    {"Backspace", KEY_BACKSPACE, true},
    {"Tab", KEY_TAB, true},
    {"Enter", KEY_ENTER, true},
    {"Escape", KEY_ESCAPE, true},
    {"F1", 0x3B00, true},
    {"F2", 0x3C00, true},
    {"F3", 0x3D00, true},
    {"F4", 0x3E00, true},
    {"F5", 0x3F00, true},
    {"F6", 0x4000, true},
    {"F7", 0x4100, true},
    {"F8", 0x4200, true},
    {"F9", 0x4300, true},
    {"F10", 0x4400, true},
    {"F11", KEY_POSITION_DISPLAY, true},
    {"F12", KEY_PRIORITY_VIEW, true},
    {"Home", KEY_HOME, false},
    {"PageUp", KEY_PGUP, false},
    {"End", KEY_END, false},
    {"PageDown", KEY_PGDN, false},
    {"Delete", KEY_DELETE, false},
    {"ArrowRight", KEY_RIGHT, false},
    {"ArrowLeft", KEY_LEFT, false},
    {"ArrowDown", KEY_DOWN, false},
    {"ArrowUp", KEY_UP, false},
    {"NumpadEnter", KEY_ENTER, true},
    {"Numpad1", KEY_END, false},  // keypad digits steer, whatever Num Lock says
    {"Numpad2", KEY_DOWN, false},
    {"Numpad3", KEY_PGDN, false},
    {"Numpad4", KEY_LEFT, false},
    {"Numpad5", KEY_CENTER, true},  // stop
    {"Numpad6", KEY_RIGHT, false},
    {"Numpad7", KEY_HOME, false},
    {"Numpad8", KEY_UP, false},
    {"Numpad9", KEY_PGUP, false},
};

// The letter a key stands for with Ctrl or Alt: the layout's when it gives
// a plain letter, else the physical key's ("KeyQ").
char letter_of(const web_key_event& event) {
    if (event.key.size() == 1) {
        const char c = event.key[0];
        if (c >= 'a' && c <= 'z') return char(c - 32);
        if (c >= 'A' && c <= 'Z') return c;
    }
    if (event.code.size() == 4 && event.code.substr(0, 3) == "Key") {
        const char c = event.code[3];
        if (c >= 'A' && c <= 'Z') return c;
    }
    return 0;
}

}  // namespace

web_key_result translate_web_key(const web_key_event& event) {
    if (event.meta) return {};
    for (const key_row& row : key_table)
        if (row.code == event.code) return {event.repeat && !row.repeats ? 0 : row.key, true};
    if (event.ctrl || event.alt) {
        const char letter = letter_of(event);
        // AltGr comes as Ctrl and Alt together and types the layout's characters.
        if (event.ctrl && event.alt) {
            if (event.key.size() == 1 && event.key[0] >= ' ' && event.key[0] <= '~') return {event.key[0], true};
            return {};
        }
        if (!letter) return {};
        if (event.ctrl) return {letter - 64, true};
        return {letter_scan_code(letter) << 8, true};
    }
    if (event.key.size() == 1 && event.key[0] >= ' ' && event.key[0] <= '~') return {event.key[0], true};
    return {};
}

}  // namespace korvel
