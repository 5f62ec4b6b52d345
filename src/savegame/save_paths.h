// Where saved games live: HOME/.korvel/FOLDER/, with KORVEL in place of
// HOME when that is not set (on Windows the user's profile folder comes
// before KORVEL). FOLDER is made from the game's id, or, for a game without
// one (most fan games), from its content, so that two games never share a
// folder and the same game unpacked, zipped or copied finds its saves. In
// it: slot N is %08d.sav with its thumbnail %08d.png, and autosave.sav.
#pragma once

#include <cstdint>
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
// The folder of a game without an id: '_' and the eight hexadecimal digits
// of the CRC-32 of its content.
std::string content_folder_name(uint32_t content_crc);

// CRC-32 over the running game's directory files (LOGDIR, PICDIR, VIEWDIR
// and SNDDIR, or the one PREFIXDIR of a version 3 game) and its WORDS.TOK,
// in that order, wherever the game is read from.
uint32_t game_content_crc();

// The running game's id (set.game.id), at most 8 characters.
std::string running_game_id();

constexpr int SAVE_SLOTS = 12;

// The running game's folder: by its id, or by its content without one.
std::string game_save_folder(const std::string& home);
// HOME/.korvel/FOLDER/%08d.sav, and the autosave.
std::string slot_file_path(const std::string& home, int slot);
std::string autosave_path(const std::string& home);
// The picture beside a saved game: its path with ".png" for ".sav".
std::string thumbnail_of(const std::string& save_path);
// HOME/.korvel/_/00000000.sav, where every game without an id used to save;
// only ever read. "" for a game with an id, which never saved there.
std::string older_save_path(const std::string& home);

// Creates HOME/.korvel (0755) and the game's folder in it (0711), where
// they are missing. Returns "" or, for a folder that cannot be made,
// "PATH: cannot be made: REASON"; the caller goes on, and the file's own
// creation or opening then fails too.
std::string make_save_folders(const std::string& home);

}  // namespace korvel
