// The one place where a browser keydown becomes a key code. It names keys
// by the DOM's strings and needs nothing of the browser, so the translation
// is checked on every platform.
#pragma once

#include <string_view>

namespace korvel {

// What a keydown event says about its key.
struct web_key_event {
    std::string_view code;  // the physical key: "ArrowUp", "Numpad8", "KeyA", "F1"
    std::string_view key;   // what the layout makes of it: "a", "A", "é", "Enter"
    bool ctrl = false;
    bool alt = false;
    bool meta = false;      // the Command key: the page's shortcuts, never the game's
    bool repeat = false;    // the key is held
};

struct web_key_result {
    int code = 0;          // the key code to queue; 0 queues nothing
    bool claimed = false;  // the page does nothing more with the key (preventDefault)
};

// Translates a keydown. Tab, Enter, Esc, Backspace, the function, cursor
// and keypad keys go by their physical key; printable characters by the
// text the layout gives; letters with Ctrl or Alt by their letter. Held
// direction keys give one code. Keys with the Command key, and the
// characters the game's font lacks, are left to the page.
web_key_result translate_web_key(const web_key_event& event);

}  // namespace korvel
