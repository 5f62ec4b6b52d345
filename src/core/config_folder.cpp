/*
 * Builds the path as text from the first usable variable, without creating the folder or checking
 * that it exists.
 */
#include "core/config_folder.h"

#include "core/environment.h"

namespace korvel {

std::string config_folder() {
    if (const std::string config = absolute_env("XDG_CONFIG_HOME"); !config.empty()) return config + "/korvel";
    if (const std::string home = absolute_env("HOME"); !home.empty()) return home + "/.config/korvel";
    return "";
}

}  // namespace korvel
