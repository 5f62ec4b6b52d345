/*
 * Feeds made-up browser key events to translate_web_key and compares the game key code and the
 * claim that come back with a table. Each row becomes one fresh event, so the rows are independent
 * of each other and of their order. A claimed key belongs to the game, and an unclaimed one is
 * left to the page and carries code 0.
 */
#include <gtest/gtest.h>

#include "platform/web/web_keys.h"

namespace korvel {
namespace {

// Rows fill this by position, so the order of the fields matters. Shift has no field: it shows
// only in the key text, as "Z" does in the Ctrl+Z row.
struct modifiers {
    bool ctrl, alt, meta, repeat;
};
constexpr modifiers NONE{false, false, false, false};
// Auto-repeat tells two groups apart: a held Backspace gives 8 again, while a held Up gives 0 yet
// stays claimed, so the page does not act on it either.
constexpr modifiers HELD{false, false, false, true};
constexpr modifiers CTRL{true, false, false, false};
constexpr modifiers ALT{false, true, false, false};
constexpr modifiers ALTGR{true, true, false, false};  // what browsers report for AltGr
constexpr modifiers META{false, false, true, false};

// The code names the physical key and the key is what the layout makes of it; the rows set them at
// odds to pin down which one decides.
struct key_case {
    const char* what;
    const char* code;
    const char* key;
    modifiers held;
    int result;
    bool claimed;
};

// Keypad digits go by the physical key: Numpad9 with "9" and Numpad3 with "PageDown" both give the
// paging codes. Ctrl takes the letter's place in the alphabet from the key text, so KeyQ typing
// "a" gives 1; when the text is no Latin letter it falls back to the physical key, so KeyC typing
// "ц" gives 3. AltGr sets Ctrl and Alt too, yet "@" must come out as itself and not as Ctrl+Q.
const key_case key_cases[] = {
    {"Tab", "Tab", "Tab", NONE, 9, true},
    {"Enter", "Enter", "Enter", NONE, 13, true},
    {"keypad Enter", "NumpadEnter", "Enter", NONE, 13, true},
    {"Esc", "Escape", "Escape", NONE, 27, true},
    {"Backspace", "Backspace", "Backspace", NONE, 8, true},
    {"held Backspace repeats", "Backspace", "Backspace", HELD, 8, true},
    {"keypad 5", "Numpad5", "5", NONE, 0x4C00, true},
    {"keypad 5 without Num Lock", "Numpad5", "Clear", NONE, 0x4C00, true},
    {"Page Up", "PageUp", "PageUp", NONE, 0x4900, true},
    {"keypad 9", "Numpad9", "9", NONE, 0x4900, true},
    {"Page Down", "PageDown", "PageDown", NONE, 0x5100, true},
    {"keypad 3", "Numpad3", "PageDown", NONE, 0x5100, true},
    {"Delete", "Delete", "Delete", NONE, 0x5300, true},
    {"End", "End", "End", NONE, 0x4F00, true},
    {"keypad 1", "Numpad1", "1", NONE, 0x4F00, true},
    {"Home", "Home", "Home", NONE, 0x4700, true},
    {"keypad 7", "Numpad7", "Home", NONE, 0x4700, true},
    {"Left", "ArrowLeft", "ArrowLeft", NONE, 0x4B00, true},
    {"keypad 4", "Numpad4", "4", NONE, 0x4B00, true},
    {"Up", "ArrowUp", "ArrowUp", NONE, 0x4800, true},
    {"keypad 8", "Numpad8", "ArrowUp", NONE, 0x4800, true},
    {"Right", "ArrowRight", "ArrowRight", NONE, 0x4D00, true},
    {"keypad 6", "Numpad6", "6", NONE, 0x4D00, true},
    {"Down", "ArrowDown", "ArrowDown", NONE, 0x5000, true},
    {"keypad 2", "Numpad2", "2", NONE, 0x5000, true},
    {"held Up gives one code", "ArrowUp", "ArrowUp", HELD, 0, true},
    {"held keypad 8 gives one code", "Numpad8", "8", HELD, 0, true},
    {"keypad +", "NumpadAdd", "+", NONE, '+', true},
    {"F1", "F1", "F1", NONE, 0x3B00, true},
    {"F5 is the game's, not a reload", "F5", "F5", NONE, 0x3F00, true},
    {"F10", "F10", "F10", NONE, 0x4400, true},
    {"F11", "F11", "F11", NONE, 0xFF61, true},
    {"F12", "F12", "F12", NONE, 0xFFC8, true},
    {"Ctrl+A", "KeyA", "a", CTRL, 1, true},
    {"Ctrl+C", "KeyC", "c", CTRL, 3, true},
    {"Ctrl+Z with Shift", "KeyZ", "Z", CTRL, 26, true},
    {"Ctrl+a letter of the layout", "KeyQ", "a", CTRL, 1, true},
    {"Ctrl with a key that is no letter: the layout's physical letter", "KeyC", "ц", CTRL, 3, true},
    {"Ctrl+digit is left to the page", "Digit1", "1", CTRL, 0, false},
    {"Alt+X", "KeyX", "x", ALT, 0x2D00, true},
    {"Alt+A", "KeyA", "a", ALT, 0x1E00, true},
    {"Alt+Q", "KeyQ", "q", ALT, 0x1000, true},
    {"AltGr characters are characters", "KeyQ", "@", ALTGR, '@', true},
    {"AltGr with a character the font lacks", "KeyE", "€", ALTGR, 0, false},
    {"Command keys are the page's", "KeyR", "r", META, 0, false},
    {"a plain letter", "KeyA", "a", NONE, 'a', true},
    {"a capital", "KeyG", "G", NONE, 'G', true},
    {"a digit", "Digit5", "5", NONE, '5', true},
    {"space", "Space", " ", NONE, ' ', true},
    {"the back-quote opens the console", "Backquote", "`", NONE, '`', true},
    {"a layout's sign", "Semicolon", ":", NONE, ':', true},
    {"e-acute has no glyph", "Digit2", "é", NONE, 0, false},
    {"a dead key", "BracketLeft", "Dead", NONE, 0, false},
    {"Shift alone", "ShiftLeft", "Shift", NONE, 0, false},
};

TEST(WebKeyTranslation, GivesTheGameKeyCodes) {
    for (const key_case& c : key_cases) {
        web_key_event event;
        event.code = c.code;
        event.key = c.key;
        event.ctrl = c.held.ctrl;
        event.alt = c.held.alt;
        event.meta = c.held.meta;
        event.repeat = c.held.repeat;
        const web_key_result result = translate_web_key(event);
        // EXPECT lets the remaining rows run after a mismatch, and the row's description tells
        // which one failed.
        EXPECT_EQ(result.code, c.result) << c.what;
        EXPECT_EQ(result.claimed, c.claimed) << c.what;
    }
}

}  // namespace
}  // namespace korvel
