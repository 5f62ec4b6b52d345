/*
 * Turns SDL key events into key codes by two routes, so that one keystroke is not queued twice.
 * translate_key tries Alt+Enter, the fixed table, letters and then other printable keys, and marks
 * what it handled as claimed. Unclaimed keys are left to the text events, which text_keys
 * converts. No state is kept between calls.
 */
#include "platform/sdl/sdl_keys.h"

#include "input/keys.h"

namespace korvel {

namespace {

struct key_row {
    SDL_Keycode sym;
    int code;
    bool repeats;  // false: a held key gives one code
};

// The keys that are not characters, in SDL key code order.
constexpr key_row key_table[] = {
    {SDLK_BACKSPACE, KEY_BACKSPACE, true},
    {SDLK_TAB, KEY_TAB, true},
    {SDLK_RETURN, KEY_ENTER, true},
    {SDLK_ESCAPE, KEY_ESCAPE, true},
    {SDLK_F1, 0x3B00, true},
    {SDLK_F2, 0x3C00, true},
    {SDLK_F3, 0x3D00, true},
    {SDLK_F4, 0x3E00, true},
    {SDLK_F5, 0x3F00, true},
    {SDLK_F6, 0x4000, true},
    {SDLK_F7, 0x4100, true},
    {SDLK_F8, 0x4200, true},
    {SDLK_F9, 0x4300, true},
    {SDLK_F10, 0x4400, true},
    {SDLK_F11, KEY_POSITION_DISPLAY, true},
    {SDLK_F12, KEY_PRIORITY_VIEW, true},
    {SDLK_HOME, KEY_HOME, false},
    {SDLK_PAGEUP, KEY_PGUP, false},
    {SDLK_END, KEY_END, false},
    {SDLK_PAGEDOWN, KEY_PGDN, false},
    {SDLK_DELETE, KEY_DELETE, false},
    {SDLK_RIGHT, KEY_RIGHT, false},
    {SDLK_LEFT, KEY_LEFT, false},
    {SDLK_DOWN, KEY_DOWN, false},
    {SDLK_UP, KEY_UP, false},
    {SDLK_KP_ENTER, KEY_ENTER, true},
    {SDLK_KP_1, KEY_END, false},     // keypad digits steer, whatever Num Lock says
    {SDLK_KP_2, KEY_DOWN, false},
    {SDLK_KP_3, KEY_PGDN, false},
    {SDLK_KP_4, KEY_LEFT, false},
    {SDLK_KP_5, KEY_CENTER, true},   // stop
    {SDLK_KP_6, KEY_RIGHT, false},
    {SDLK_KP_7, KEY_HOME, false},
    {SDLK_KP_8, KEY_UP, false},
    {SDLK_KP_9, KEY_PGUP, false},
    {SDLK_CLEAR, KEY_CENTER, true},  // keypad 5 with Num Lock off on some keyboards
};

// Ctrl is tested first and so wins over Left Alt: Ctrl+F has upper 70 and gives 70 - 64 = 6. The
// arithmetic holds only for a to z, which the caller checks. Shift and Caps Lock together cancel
// out and give the small letter.
key_result letter_key(SDL_Keycode sym, uint16_t mod, bool text_input) {
    const int upper = int(sym) - 32;
    if (mod & KMOD_CTRL) return {upper - 64, true};
    if (mod & KMOD_LALT) return {letter_scan_code(char(upper)) << 8, true};
    if (text_input) return {};
    const bool capital = bool(mod & KMOD_SHIFT) != bool(mod & KMOD_CAPS);
    return {capital ? upper : int(sym), true};
}

}  // namespace

key_result translate_key(SDL_Keycode sym, uint16_t mod, bool repeat, bool text_input) {
    // Code 0 keeps Enter out of the queue, and !repeat stops a held Alt+Enter from switching back
    // and forth.
    if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT))
        return {0, true, !repeat};
    // A dropped repeat is still claimed: a held keypad 4 gives KEY_LEFT once, then 0, and its
    // digits are not typed.
    for (const key_row& row : key_table)
        if (row.sym == sym) return {repeat && !row.repeats ? 0 : row.code, true};
    if (sym >= SDLK_a && sym <= SDLK_z) return letter_key(sym, mod, text_input);
    if (!text_input && sym >= ' ' && sym <= '~') return {int(sym), true};
    return {};
}

bool is_fast_forward_release(SDL_Keycode sym) { return sym == SDLK_f || sym == SDLK_LCTRL || sym == SDLK_RCTRL; }

// Works byte by byte: the bytes of a multi-byte UTF-8 character are all above '~', so an accented
// letter adds nothing.
std::vector<int> text_keys(const char* utf8) {
    std::vector<int> codes;
    for (const char* p = utf8; *p; ++p) {
        const unsigned char c = (unsigned char)*p;
        if (c >= ' ' && c <= '~') codes.push_back(c);
    }
    return codes;
}

}  // namespace korvel
