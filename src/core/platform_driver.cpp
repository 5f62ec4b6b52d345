#include "core/platform_driver.h"

#include <stdexcept>

namespace korvel {

namespace {
// Per process: the driver of the machine the program runs on.
std::unique_ptr<platform_driver> installed;
}

void install_platform_driver(std::unique_ptr<platform_driver> driver) { installed = std::move(driver); }
// Everything that draws, waits or reads keys runs with a display open; a
// call without one is a fault of the program, and says so rather than
// following a null pointer.
platform_driver& platform() {
    if (!installed) throw std::logic_error("no display driver is installed");
    return *installed;
}
bool platform_installed() { return installed != nullptr; }

}  // namespace korvel
