/*
 * Applies one key to a line of text in place and tells the caller by its result whether to redraw
 * or finish.
 */
#include "ui/text_entry.h"

#include "input/keys.h"

namespace korvel {

entry_step take_entry_key(text_entry& entry, int key) {
    if (key == KEY_ENTER) return entry_step::done;
    if (key == KEY_ESCAPE) return entry_step::cancelled;
    const bool typed = entry.allowed(key);
    if (!typed && key != KEY_BACKSPACE) return entry_step::ignored;
    // With "Old" offered, typing k leaves "k", while Backspace leaves "Ol".
    if (entry.offered && typed) entry.text.clear();
    entry.offered = false;
    if (key == KEY_BACKSPACE) {
        if (entry.text.empty()) return entry_step::ignored;
        entry.text.pop_back();
    } else {
        if (entry.text.size() >= entry.most) return entry_step::ignored;
        entry.text += char(key);
    }
    return entry_step::changed;
}

}  // namespace korvel
