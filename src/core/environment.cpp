/*
 * Passes environment variables through absolute_env, so home_folder and config_folder can take an
 * empty string as unusable and move on to their next choice.
 */
#include "core/environment.h"

#include "core/file_system.h"

namespace korvel {

std::string absolute_env(const char* name) {
    std::string value = environment_value(name);
    return is_absolute_path(value) ? value : "";
}

std::string home_folder() {
    if (std::string home = absolute_env("HOME"); !home.empty()) return home;
#ifdef _WIN32
    return absolute_env("USERPROFILE");
#else
    return "";
#endif
}

std::string config_folder() {
    if (const std::string config = absolute_env("XDG_CONFIG_HOME"); !config.empty()) return config + "/korvel";
    // Without XDG_CONFIG_HOME, HOME=/home/me gives /home/me/.config/korvel.
    if (const std::string home = home_folder(); !home.empty()) return home + "/.config/korvel";
    return "";
}

}  // namespace korvel
