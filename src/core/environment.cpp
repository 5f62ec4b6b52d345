#include "core/environment.h"

#include <cstdlib>

namespace korvel {

std::string absolute_env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return "";
    return value;
}

}  // namespace korvel
