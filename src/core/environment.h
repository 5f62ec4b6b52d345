// Folders named by environment variables.
#pragma once

#include <string>

namespace korvel {

// The variable's value when it is an absolute path, else "": an unset,
// empty or relative value would put files wherever the program happens to
// be started.
std::string absolute_env(const char* name);

}  // namespace korvel
