/*
 * Runs Windows key messages through translate_win32_key and compares the code, the claim and the
 * full-screen request with what is expected. One key press can reach the translation twice, first
 * as a key-down message and then as the character the layout makes of it. The tables fix which of
 * the two delivers the code, so that a press counts once. The modifier state is passed in with
 * each call, so no real keyboard or window is needed.
 */
#include <gtest/gtest.h>

#include "input/keys.h"
#include "platform/win32/win32_keys.h"

namespace korvel {
namespace {

using namespace win32_key;

// Left and right Alt are separate because only the right one, together with Ctrl, means AltGr.
// Rows can also spell the bits out by position, as the held Ctrl+C row does.
struct state_bits {
    bool ctrl, left_alt, right_alt, held;
};
constexpr state_bits NONE{false, false, false, false};
constexpr state_bits HELD{false, false, false, true};
constexpr state_bits CTRL{true, false, false, false};
constexpr state_bits ALT{false, true, false, false};
// With these bits 'Q' gives no code and is left unclaimed, so that its character can follow; Ctrl
// with the left Alt still counts as Ctrl, and 'C' gives 3.
constexpr state_bits ALTGR{true, false, true, false};  // what Windows reports for AltGr

struct key_case {
    const char* what;
    unsigned message;
    // Its meaning depends on the message: 97 in a key-down message is keypad 1 and gives 0x4F00,
    // while in a character message it is 'a'.
    unsigned wparam;
    state_bits state;
    int code;
    // False with code 0 leaves the message to Windows, which then sends the character of a plain
    // letter or closes the window on Alt+F4. True with code 0 swallows it.
    bool claimed;
};

// Ctrl+C shows the pairing: the key-down message gives 3, and the control character 3 that follows
// is claimed with code 0, or the game would get the key twice. Backspace works the same way. A
// plain 'A' is the reverse: nothing on key-down, then 'a' from the character message.
const key_case key_cases[] = {
    {"Tab", KEYDOWN, TAB, NONE, 9, true},
    {"Enter", KEYDOWN, RETURN, NONE, 13, true},
    {"Esc", KEYDOWN, ESCAPE, NONE, 27, true},
    {"Backspace", KEYDOWN, BACK, NONE, 8, true},
    {"held Backspace repeats", KEYDOWN, BACK, HELD, 8, true},
    {"Clear", KEYDOWN, CLEAR, NONE, 0x4C00, true},
    {"keypad 5", KEYDOWN, 101, NONE, 0x4C00, true},
    {"Page Up", KEYDOWN, PRIOR, NONE, 0x4900, true},
    {"keypad 9", KEYDOWN, 105, NONE, 0x4900, true},
    {"Page Down", KEYDOWN, NEXT, NONE, 0x5100, true},
    {"Delete", KEYDOWN, DELETE_KEY, NONE, 0x5300, true},
    {"keypad 3", KEYDOWN, 99, NONE, 0x5100, true},
    {"End", KEYDOWN, END, NONE, 0x4F00, true},
    {"keypad 1", KEYDOWN, 97, NONE, 0x4F00, true},
    {"Home", KEYDOWN, HOME, NONE, 0x4700, true},
    {"keypad 7", KEYDOWN, 103, NONE, 0x4700, true},
    {"Left", KEYDOWN, LEFT, NONE, 0x4B00, true},
    {"keypad 4", KEYDOWN, 100, NONE, 0x4B00, true},
    {"Up", KEYDOWN, UP, NONE, 0x4800, true},
    {"keypad 8", KEYDOWN, 104, NONE, 0x4800, true},
    {"Right", KEYDOWN, RIGHT, NONE, 0x4D00, true},
    {"keypad 6", KEYDOWN, 102, NONE, 0x4D00, true},
    {"Down", KEYDOWN, DOWN, NONE, 0x5000, true},
    {"keypad 2", KEYDOWN, 98, NONE, 0x5000, true},
    {"held Up gives one code", KEYDOWN, UP, HELD, 0, true},
    {"held keypad 8 gives one code", KEYDOWN, 104, HELD, 0, true},
    {"held Page Down gives one code", KEYDOWN, NEXT, HELD, 0, true},
    {"keypad +", KEYDOWN, ADD, NONE, '+', true},
    {"keypad -", KEYDOWN, SUBTRACT, NONE, '-', true},
    {"F1", KEYDOWN, F1, NONE, 0x3B00, true},
    {"F4", KEYDOWN, F4, NONE, 0x3E00, true},
    {"F10 comes as a system key", SYSKEYDOWN, F10, NONE, 0x4400, true},
    {"F11", KEYDOWN, F11, NONE, 0xFF61, true},
    {"F12", KEYDOWN, F12, NONE, 0xFFC8, true},
    {"Alt+F4 closes the window", SYSKEYDOWN, F4, ALT, 0, false},
    {"Ctrl+A", KEYDOWN, 'A', CTRL, 1, true},
    {"Ctrl+C", KEYDOWN, 'C', CTRL, 3, true},
    {"Ctrl+Z", KEYDOWN, 'Z', CTRL, 26, true},
    {"held Ctrl+C repeats", KEYDOWN, 'C', {true, false, false, true}, 3, true},
    {"Alt+X", SYSKEYDOWN, 'X', ALT, 0x2D00, true},
    {"Alt+A", SYSKEYDOWN, 'A', ALT, 0x1E00, true},
    {"Alt+M", SYSKEYDOWN, 'M', ALT, 0x3200, true},
    {"Alt+Q", SYSKEYDOWN, 'Q', ALT, 0x1000, true},
    {"Ctrl wins over Alt", KEYDOWN, 'C', {true, true, false, false}, 3, true},
    {"AltGr letters are characters", KEYDOWN, 'Q', ALTGR, 0, false},
    {"a plain letter is a character", KEYDOWN, 'A', NONE, 0, false},
    {"a digit is a character", KEYDOWN, '5', NONE, 0, false},
    {"space is a character", KEYDOWN, SPACE, NONE, 0, false},
    {"the ;: key is a character", KEYDOWN, 186, NONE, 0, false},
    {"Shift alone", KEYDOWN, SHIFT, NONE, 0, true},
    {"Ctrl alone", KEYDOWN, CONTROL, CTRL, 0, true},
    {"Alt alone", SYSKEYDOWN, MENU, ALT, 0, true},
    // The characters of the keyboard layout.
    {"character a", CHAR, 'a', NONE, 'a', true},
    {"character G", CHAR, 'G', NONE, 'G', true},
    {"character space", CHAR, ' ', NONE, ' ', true},
    {"character ~", CHAR, '~', NONE, '~', true},
    {"character :", CHAR, ':', NONE, ':', true},
    {"control character of Ctrl+C", CHAR, 3, CTRL, 0, true},
    {"Backspace's character", CHAR, 8, NONE, 0, true},
    {"character e-acute has no glyph", CHAR, 0xE9, NONE, 0, true},
    {"another message", 0x0101, 'A', NONE, 0, false},
};

// Copies by field name, so the table's short positional form does not depend on the field order of
// win32_key_state.
win32_key_state state_of(const state_bits& bits) {
    win32_key_state state;
    state.ctrl = bits.ctrl;
    state.left_alt = bits.left_alt;
    state.right_alt = bits.right_alt;
    state.held = bits.held;
    return state;
}

TEST(Win32KeyTranslation, GivesTheGameKeyCodes) {
    for (const key_case& c : key_cases) {
        const win32_key_result result = translate_win32_key(c.message, c.wparam, state_of(c.state));
        EXPECT_EQ(result.code, c.code) << c.what;
        EXPECT_EQ(result.claimed, c.claimed) << c.what;
        // No row may ask for full screen, plain Enter and the other Alt combinations included;
        // Alt+Enter has its own test.
        EXPECT_FALSE(result.toggle_fullscreen) << c.what;
    }
}

TEST(Win32KeyTranslation, AltEnterTogglesFullScreenOnce) {
    const win32_key_result press = translate_win32_key(SYSKEYDOWN, RETURN, state_of(ALT));
    EXPECT_TRUE(press.toggle_fullscreen);
    EXPECT_TRUE(press.claimed);
    // The game must not also receive Enter's 13 from the press that switches the screen.
    EXPECT_EQ(press.code, 0);
    // The same press with the held bit set asks for nothing; otherwise holding the keys down would
    // flip the screen back and forth.
    EXPECT_FALSE(translate_win32_key(SYSKEYDOWN, RETURN, state_of({false, true, false, true})).toggle_fullscreen);
}

}  // namespace
}  // namespace korvel
