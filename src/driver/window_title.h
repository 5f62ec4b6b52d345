// The window's title names the game being played.
#pragma once

#include <string>

namespace korvel {

// "Korvel — TITLE" for the running game: the game lists' title, else the id
// its logic set, else its folder's name; "Korvel" alone with no game.
std::string window_title();
// Gives the display the title when it changed (each cycle: set.game.id may
// have named the game meanwhile).
void show_window_title();

}  // namespace korvel
