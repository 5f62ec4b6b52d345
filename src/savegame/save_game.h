// save.game and restore.game: the slot dialog over the saved games of the
// running game, in HOME/.korvel/FOLDER/ (save_paths.h), and the autosave.
//
// A save is written to a temporary file beside the old one, flushed to disk
// and renamed over it, so a save that fails or is cut short leaves the old
// saved game whole; its thumbnail follows the same way. A restore reads and
// checks the whole file before it changes anything: a file that is short,
// corrupt, of another game or of another format is refused and the game
// goes on exactly as it was. The player sees each outcome in a message box;
// the console log says why a save or a restore failed. Esc in the dialog
// writes nothing and shows nothing.
#pragma once

#include <string>

namespace korvel {

// Returns 0, or STATUS_FILE ("Couldn't save game.").
int save_game();
// Returns 0, or STATUS_FILE ("Error loading game.").
int restore_game();

// The running game into the file at path: 0, or STATUS_FILE with the
// reason on the console when it cannot be written whole.
int write_save_file(const std::string& path, const std::string& description);
// The file at path into the running game: 0, or STATUS_FILE with the
// reason on the console, and nothing changed, when it is refused.
int read_save_file(const std::string& path);

// Whether entering a new room saves the game to autosave.sav (the driver
// decides from --autosave and the settings at start).
void set_autosave(bool on);
bool autosave_on();
// Called after each cycle with the room it started in: a new room is saved
// to the autosave, at most once a minute; a failure is a console line.
void autosave_after_cycle(int room_before);

}  // namespace korvel
