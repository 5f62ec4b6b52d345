// Korvel's own settings: one key=value pair a line in
// $XDG_CONFIG_HOME/korvel/settings (~/.config/korvel/settings when the
// variable is unset or not an absolute path), below comment lines (#) that
// describe the keys. Keys: LastFolder (the chooser's last choice), Library
// (the game library's folder), Sound (korvel or pcjr), Palette (korvel or
// ega), Autosave (on or off). Lines without "=" are skipped; keys Korvel does not know are kept
// when it writes the file; a value it cannot use is said on the console and
// the default taken instead (a LastFolder or Library that is not a folder:
// the current folder's list; a Sound or Palette of another name: korvel).
// A settings file that is not a regular file or holds more than 1 MiB is
// not read (a console line names it): it holds no settings.
#pragma once

#include <string>

namespace korvel {

// The settings live in config_folder() (core/environment.h).
// The settings file, or "" when there is no config_folder.
std::string settings_path();
// The value stored for the key; "" when the file, the key or the value is missing.
std::string read_setting(const std::string& key);
// Stores the value (other keys are kept); false, with a console line, when
// the file cannot be written or the value holds a line break.
bool write_setting(const std::string& key, const std::string& value);

}  // namespace korvel
