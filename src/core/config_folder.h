// Korvel's folder of the user's configuration, where the settings and the
// list of known games are looked for.
#pragma once

#include <string>

namespace korvel {

// $XDG_CONFIG_HOME/korvel, or ~/.config/korvel when that variable is unset
// or not an absolute path; "" when HOME is not an absolute path either.
std::string config_folder();

}  // namespace korvel
