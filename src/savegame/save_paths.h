// Where saved games live: HOME/.korvel/FOLDER/00000000.sav, with KORVEL in
// place of HOME when that is not set (on Windows the user's profile folder
// comes before KORVEL), and FOLDER made from the game's id.
#pragma once

#include <string>
#include <string_view>

namespace korvel {

// The home folder: home_folder(), or KORVEL when there is none. Returns 0, or -1
// when neither names a folder (an empty or relative value counts as unset).
// The whole value is used; a path cut short would name another folder.
int get_home_dir(std::string& home);

// The id as a folder name: an id of 1 to 8 letters, digits, '_' or '-' as
// it is; any other (the empty id too) as '_' and its bytes in hexadecimal,
// so no id can lead outside the save folder.
std::string game_folder_name(std::string_view game_id);

// The running game's id (set.game.id), at most 8 characters.
std::string running_game_id();

// HOME/.korvel/FOLDER/00000000.sav for the running game's id.
std::string save_file_path(const std::string& home);

// Creates HOME/.korvel (0755) and the game's folder in it (0711), where
// they are missing. Returns "" or, for a folder that cannot be made,
// "PATH: cannot be made: REASON"; the caller goes on, and the file's own
// creation or opening then fails too.
std::string make_save_folders(const std::string& home);

}  // namespace korvel
