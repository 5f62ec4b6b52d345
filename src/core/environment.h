// Folders named by environment variables.
#pragma once

#include <string>

namespace korvel {

// The variable's value when it is an absolute path, else "": an unset,
// empty or relative value would put files wherever the program happens to
// be started.
std::string absolute_env(const char* name);

// The user's home folder: HOME; on Windows, where HOME is seldom set, the
// profile folder USERPROFILE when it is not. "" when none is an absolute path.
std::string home_folder();

// Korvel's folder of the user's configuration: $XDG_CONFIG_HOME/korvel, or
// .config/korvel in home_folder() when that variable is unset or not an
// absolute path; "" when there is no home folder either.
std::string config_folder();

}  // namespace korvel
