// The one place where an SDL keyboard event becomes a key code.
#pragma once

#include "platform/sdl/sdl_library.h"

#include <cstdint>
#include <vector>

namespace korvel {

struct key_result {
    int code = 0;                    // the key code to queue; 0 queues nothing
    bool claimed = false;            // the key event stands for the keystroke: drop its text
    bool toggle_fullscreen = false;  // Alt+Enter
};

// Translates a key press. Printable characters come from text input events
// (the keyboard layout in use), so while text input is active a plain letter,
// digit or sign gives nothing here. Translated are Tab, Enter, Esc,
// Backspace, the function, cursor and keypad keys, and letters with Ctrl or
// Left Alt (Right Alt is AltGr on many layouts). Held direction keys give
// one code: their repeats are dropped.
key_result translate_key(SDL_Keycode sym, uint16_t mod, bool repeat, bool text_input);

// Whether letting go of this key ends fast-forward (Ctrl+F, held): the F
// or either Ctrl.
bool is_fast_forward_release(SDL_Keycode sym);

// The key codes of a text input event: its printable ASCII characters.
std::vector<int> text_keys(const char* utf8);

}  // namespace korvel
