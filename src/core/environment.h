// Folders named by environment variables.
#pragma once

#include <string>

namespace korvel {

// The variable's value when it is an absolute path, else "": an unset,
// empty or relative value would put files wherever the program happens to
// be started.
std::string absolute_env(const char* name);

// Korvel's folder of the user's configuration: $XDG_CONFIG_HOME/korvel, or
// ~/.config/korvel when that variable is unset or not an absolute path; ""
// when HOME is not an absolute path either.
std::string config_folder();

}  // namespace korvel
