// Screenshots taken by the player (Print Screen in the window): the screen
// as a PNG in the XDG pictures folder, named after the game and the time.
#pragma once

#include <ctime>
#include <string>

namespace korvel {

// The pictures folder: XDG_PICTURES_DIR from user-dirs.dirs in the
// configuration folder ($HOME expanded), else that variable from the
// environment, else ~/Pictures; "" when none of them is an absolute path.
std::string pictures_folder();

// "korvel-GAMEID-YYYYMMDD-HHMMSS.png" in local time. A game without an id
// (many never set one) is named by its folder or zip archive instead; the
// name keeps letters, digits, '-' and '_' (any other byte becomes '_'),
// 32 at most, and is left out when there is none (no game).
std::string screenshot_name(const std::string& game_id, const std::string& game_dir, std::time_t when);

// Writes the screen as shown, each pixel scale x scale, into the pictures
// folder (created when missing), never over an existing file: a name taken
// gets -1, -2, ... before ".png". Says on the console which file it wrote,
// or why it wrote none; returns the path, or "" when nothing was written.
// The name's time is when.
std::string take_screenshot(int scale, std::time_t when = std::time(nullptr));

}  // namespace korvel
