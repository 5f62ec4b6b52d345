#include "core/environment.h"

#include <cstdlib>

namespace korvel {

std::string absolute_env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return "";
    return value;
}

std::string config_folder() {
    if (const std::string config = absolute_env("XDG_CONFIG_HOME"); !config.empty()) return config + "/korvel";
    if (const std::string home = absolute_env("HOME"); !home.empty()) return home + "/.config/korvel";
    return "";
}

}  // namespace korvel
