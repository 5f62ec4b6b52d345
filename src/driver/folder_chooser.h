// The folder chooser of the desktop build, drawn in Korvel's own window:
// it lists a folder's subfolders, marks those holding words.tok and lets the
// player choose only such a folder. The last choice is kept in the
// settings as LastFolder.
#pragma once

#include <string>
#include <vector>

namespace korvel {

struct chooser_row {
    std::string name;       // ".." for the parent
    bool has_game = false;  // the folder holds words.tok
    std::string path;       // a row that is no subfolder (the demo game): its folder
};

struct folder_chooser {
    std::string folder;  // absolute
    std::vector<chooser_row> rows;
    int selected = 0;
    int top = 0;  // first row shown
    std::string demo;  // the demo game's folder, listed above the folders; "" for none
};

enum chooser_result { CHOOSER_OPEN, CHOOSER_CHOSEN, CHOOSER_CANCELLED };

// Rows shown at once in the list.
constexpr int CHOOSER_VISIBLE_ROWS = 17;

// Lists the folder (the chooser's demo game first when it has one, then the
// parent, then the subfolders by name, hidden ones left out) with the row
// of the folder named selecting selected.
void enter_folder(folder_chooser& chooser, const std::string& folder, const std::string& select = "");
// Starts in the parent of the folder last, with last selected; in the
// current folder when last is not a folder. The demo game, when it is
// installed, is listed above the folders.
folder_chooser open_chooser(const std::string& last);
// One key or click: arrows, Page Up/Down, Home and End move; Enter opens a
// folder, goes up on "..", and chooses a folder holding words.tok; Right
// opens, Left and Backspace go up, Esc cancels. A click selects a row, a
// click on the selected row acts as Enter, and the buttons choose or cancel.
chooser_result chooser_key(folder_chooser& chooser, int key, std::string& chosen);
void draw_chooser(const folder_chooser& chooser);

// Runs the chooser on the open display until the player chooses or
// cancels; stores the choice (empty after a cancel) as LastFolder and
// returns it.
std::string run_folder_chooser();

}  // namespace korvel
