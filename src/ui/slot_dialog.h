// The slot dialog of save.game and restore.game, drawn in the style of the
// game's text windows: the list of slots, the picture and time of the one
// highlighted, and the line on which a description is typed. Keys: Up and
// Down (or a click) move, Enter (or a click on the highlighted row)
// chooses, Esc cancels, Delete asks "Delete this saved game?" and deletes on
// Y. It waits as every other dialog does, so scripts drive it by keys.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korvel {

// The slots as the saved games (savegame/save_slots.h) list them and the
// dialog shows them, a row each.
constexpr int AUTOSAVE_SLOT = -1;
constexpr int OLDER_SLOT = -2;
// What a description may hold as the player types it.
constexpr int MAX_DESCRIPTION = 30;

struct save_slot {
    int number = 0;  // 0.., AUTOSAVE_SLOT or OLDER_SLOT
    std::string path;
    std::string thumbnail;  // "" for the older saved game, which has none
    bool used = false;       // something stands at the path
    bool unreadable = false; // ... that is not a saved game (a folder, a pipe, a damaged file)
    std::string description;
    int64_t saved_at = 0;  // seconds since 1970, when used
};

// "(empty)", "(cannot be read)", "Autosave", "older saved game", or the
// description.
std::string slot_label(const save_slot& slot);

struct slot_dialog_request {
    std::string title;
    std::vector<save_slot> slots;
    int start_row = 0;
    // Empty rows can be chosen (saving) or not (restoring).
    bool empty_rows_choosable = false;
    // Removes the slot's files after the player said yes; returns the row
    // as it is afterwards.
    std::function<save_slot(const save_slot&)> remove;
};

// The row chosen, or nothing when the player pressed Esc. The screen under
// the dialog is put back either way.
std::optional<int> run_slot_dialog(slot_dialog_request request);

// Asks for the description on a text line, the offered text already there:
// Enter keeps it, typing replaces it, Backspace edits it; at most
// MAX_DESCRIPTION characters. Enter gives the text, Esc nothing.
std::optional<std::string> ask_description(const std::string& title, const std::string& offered);

}  // namespace korvel
