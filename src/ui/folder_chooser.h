// The folder chooser of the desktop build, drawn in Korvel's own window:
// it lists a folder's subfolders and the zip archives holding a game, marks
// the folders holding words.tok and lets the player choose only a game. The
// last choice is kept in the settings as LastFolder. Tab turns the folder
// shown into the game library (kept as Library), whose games are listed by
// title, and back.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/text_entry.h"

namespace korvel {

struct chooser_row {
    std::string name;       // ".." for the parent; in the library, the place below it
    bool has_game = false;  // the folder holds words.tok, the archive a game
    bool archive = false;   // a zip archive, not a folder
    std::string title;      // in the library: the game's title; the demo game's
    std::string path;       // a row that is no subfolder (the demo game): its folder
};

struct folder_chooser {
    std::string folder;  // absolute
    std::vector<chooser_row> rows;
    int selected = 0;
    int top = 0;  // first row shown
    std::string demo;  // the demo game's folder, listed above the folders; "" for none
    bool library = false;  // the rows are the games of the library in folder
    std::string note;      // why the list is short or empty, or ""
    std::optional<text_entry> renaming;  // the highlighted game's new title, being typed (F2)
    std::string refused;  // why the last rename did not happen, until the next key
};

enum chooser_result { CHOOSER_OPEN, CHOOSER_CHOSEN, CHOOSER_CANCELLED };

// Rows shown at once in the list.
constexpr int CHOOSER_VISIBLE_ROWS = 17;

// Lists the folder (the chooser's demo game first when it has one, then the
// parent, then the subfolders by name, hidden ones left out) with the row
// of the folder named selecting selected.
void enter_folder(folder_chooser& chooser, const std::string& folder, const std::string& select = "");
// Lists the games of the library folder by title (resources/game_library.h).
void enter_library(folder_chooser& chooser, const std::string& folder);
// Starts in the library when one is given and still a folder; else in the
// parent of the folder (or zip archive) last, with last selected; in the
// current folder when last is neither. The demo game, when it is
// installed, is listed above the folders.
folder_chooser open_chooser(const std::string& last, const std::string& library = "");
// One key or click: arrows, Page Up/Down, Home and End move; Enter opens a
// folder, goes up on "..", and chooses a folder holding words.tok or a zip
// archive holding a game; Right opens, Left and Backspace go up, Esc
// cancels; Tab makes the folder shown the library (stored as Library) and,
// in the library, goes back to its folder, as Left and Backspace do there. A click selects a row, a click
// on the selected row acts as Enter, and the buttons choose, cancel or
// switch between folder and library. F2 in the library renames the
// highlighted game: the keys then type its title (printable ASCII but '#',
// at most LISTED_TITLE_MAX), Enter keeps it in the player's own game list,
// Esc leaves the name as it was.
chooser_result chooser_key(folder_chooser& chooser, int key, std::string& chosen);
void draw_chooser(const folder_chooser& chooser);

// Runs the chooser on the open display until the player chooses or
// cancels; stores the choice (empty after a cancel) as LastFolder and
// returns it. A Library that no longer exists is said on the console and
// the folders are shown instead.
std::string run_folder_chooser();

}  // namespace korvel
