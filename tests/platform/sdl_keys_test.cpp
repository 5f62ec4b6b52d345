/*
 * Checks how a key press turns into a game key code and how typed text turns into a list of codes.
 * The rows of a table go one by one through translate_key, whose result holds a code, a claimed
 * mark and a full-screen toggle. A character key left unclaimed while text input is on brings its
 * character as text instead, which is what text_keys turns into codes. Alt+Enter has its own test
 * because the table's loop expects the toggle to stay off.
 */
#include <gtest/gtest.h>

#include <vector>

#include "input/keys.h"
#include "platform/sdl/sdl_keys.h"

namespace korvel {
namespace {

// One press and the result it must give. A code of 0 is read together with claimed: true means the
// press is swallowed, as for a held Up, and false means it is left alone, as for a plain letter
// under text input.
struct key_case {
    const char* what;
    SDL_Keycode sym;
    uint16_t mod;
    bool repeat;
    bool text_input;
    int code;
    bool claimed;
};

// Keypad 5, 8 and 9 are tried with Num Lock on and must still give the codes of Clear, Up and Page
// Up. Ctrl with a letter gives the letter's place in the alphabet, so Z is 26 even with Shift. A
// held Backspace or Ctrl+C gives its code again, while a held arrow or Page Down gives 0.
const key_case key_cases[] = {
    {"Tab", SDLK_TAB, KMOD_NONE, false, true, 9, true},
    {"Enter", SDLK_RETURN, KMOD_NONE, false, true, 13, true},
    {"keypad Enter", SDLK_KP_ENTER, KMOD_NONE, false, true, 13, true},
    {"Esc", SDLK_ESCAPE, KMOD_NONE, false, true, 27, true},
    {"Backspace", SDLK_BACKSPACE, KMOD_NONE, false, true, 8, true},
    {"held Backspace repeats", SDLK_BACKSPACE, KMOD_NONE, true, true, 8, true},
    {"Clear", SDLK_CLEAR, KMOD_NONE, false, true, 0x4C00, true},
    {"keypad 5", SDLK_KP_5, KMOD_NUM, false, true, 0x4C00, true},
    {"Page Up", SDLK_PAGEUP, KMOD_NONE, false, true, 0x4900, true},
    {"keypad 9", SDLK_KP_9, KMOD_NUM, false, true, 0x4900, true},
    {"Page Down", SDLK_PAGEDOWN, KMOD_NONE, false, true, 0x5100, true},
    {"Delete", SDLK_DELETE, KMOD_NONE, false, true, 0x5300, true},
    {"keypad 3", SDLK_KP_3, KMOD_NONE, false, true, 0x5100, true},
    {"End", SDLK_END, KMOD_NONE, false, true, 0x4F00, true},
    {"keypad 1", SDLK_KP_1, KMOD_NONE, false, true, 0x4F00, true},
    {"Home", SDLK_HOME, KMOD_NONE, false, true, 0x4700, true},
    {"keypad 7", SDLK_KP_7, KMOD_NONE, false, true, 0x4700, true},
    {"Left", SDLK_LEFT, KMOD_NONE, false, true, 0x4B00, true},
    {"keypad 4", SDLK_KP_4, KMOD_NONE, false, true, 0x4B00, true},
    {"Up", SDLK_UP, KMOD_NONE, false, true, 0x4800, true},
    {"keypad 8", SDLK_KP_8, KMOD_NUM, false, true, 0x4800, true},
    {"Right", SDLK_RIGHT, KMOD_NONE, false, true, 0x4D00, true},
    {"keypad 6", SDLK_KP_6, KMOD_NONE, false, true, 0x4D00, true},
    {"Down", SDLK_DOWN, KMOD_NONE, false, true, 0x5000, true},
    {"keypad 2", SDLK_KP_2, KMOD_NONE, false, true, 0x5000, true},
    {"held Up gives one code", SDLK_UP, KMOD_NONE, true, true, 0, true},
    {"held keypad 8 gives one code", SDLK_KP_8, KMOD_NUM, true, true, 0, true},
    {"held Page Down gives one code", SDLK_PAGEDOWN, KMOD_NONE, true, true, 0, true},
    {"F1", SDLK_F1, KMOD_NONE, false, true, 0x3B00, true},
    {"F10", SDLK_F10, KMOD_NONE, false, true, 0x4400, true},
    {"F11", SDLK_F11, KMOD_NONE, false, true, 0xFF61, true},
    {"F12", SDLK_F12, KMOD_NONE, false, true, 0xFFC8, true},
    {"Ctrl+A", SDLK_a, KMOD_LCTRL, false, true, 1, true},
    {"Ctrl+C", SDLK_c, KMOD_RCTRL, false, true, 3, true},
    {"Ctrl+Shift+Z", SDLK_z, KMOD_LCTRL | KMOD_LSHIFT, false, true, 26, true},
    {"held Ctrl+C repeats", SDLK_c, KMOD_LCTRL, true, true, 3, true},
    {"Alt+X", SDLK_x, KMOD_LALT, false, true, 0x2D00, true},
    {"Alt+A", SDLK_a, KMOD_LALT, false, true, 0x1E00, true},
    {"Ctrl wins over Alt", SDLK_c, KMOD_LCTRL | KMOD_LALT, false, true, 3, true},
    {"AltGr letters are text", SDLK_q, KMOD_RALT, false, true, 0, false},
    {"a plain letter is text", SDLK_a, KMOD_NONE, false, true, 0, false},
    {"a digit is text", SDLK_5, KMOD_NONE, false, true, 0, false},
    {"the back-quote is text", SDLK_BACKQUOTE, KMOD_NONE, false, true, 0, false},
    {"Shift alone", SDLK_LSHIFT, KMOD_LSHIFT, false, true, 0, false},
    // Without text input the letter key brings its character itself.
    {"letter", SDLK_g, KMOD_NONE, false, false, 'g', true},
    {"Shift+letter", SDLK_g, KMOD_LSHIFT, false, false, 'G', true},
    {"Caps Lock letter", SDLK_g, KMOD_CAPS, false, false, 'G', true},
    {"Shift+Caps Lock letter", SDLK_g, KMOD_RSHIFT | KMOD_CAPS, false, false, 'g', true},
    {"held letter repeats", SDLK_g, KMOD_NONE, true, false, 'g', true},
    {"digit", SDLK_7, KMOD_NONE, false, false, '7', true},
};

TEST(KeyTranslation, GivesTheGameKeyCodes) {
    for (const key_case& c : key_cases) {
        const key_result result = translate_key(c.sym, c.mod, c.repeat, c.text_input);
        // EXPECT lets the loop go on after a failing row, and the label tells which row it was.
        EXPECT_EQ(result.code, c.code) << c.what;
        EXPECT_EQ(result.claimed, c.claimed) << c.what;
        // Alt+X, Alt+A and Enter without Alt are all in the table: neither half of Alt+Enter may
        // toggle alone.
        EXPECT_FALSE(result.toggle_fullscreen) << c.what;
    }
}

TEST(KeyTranslation, AltEnterTogglesFullScreenOnce) {
    const key_result press = translate_key(SDLK_RETURN, KMOD_LALT, false, true);
    EXPECT_TRUE(press.toggle_fullscreen);
    // The code stays 0, so the game does not also get the 13 of a plain Enter.
    EXPECT_EQ(press.code, 0);
    // The third argument marks a repeat: toggling on repeats would flip the window back and forth
    // while the keys are held.
    EXPECT_FALSE(translate_key(SDLK_KP_ENTER, KMOD_RALT, true, true).toggle_fullscreen);
}

TEST(KeyTranslation, TextGivesItsPrintableCharacters) {
    EXPECT_EQ(text_keys("a Z`~"), (std::vector<int>{'a', ' ', 'Z', '`', '~'}));
    // The two bytes are one character in UTF-8, so neither may come out as a code of its own. The
    // hex escape ends before the x only because x is no hex digit.
    EXPECT_EQ(text_keys("\xc3\xa9x"), (std::vector<int>{'x'}));  // no game glyph for e-acute
    EXPECT_TRUE(text_keys("").empty());
}

}  // namespace
}  // namespace korvel
