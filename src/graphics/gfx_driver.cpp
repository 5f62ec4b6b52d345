#include "graphics/gfx_driver.h"

#include <stdexcept>

namespace korvel {

namespace {
// Per process: the platform's display driver, installed at start-up.
std::unique_ptr<gfx_driver> installed;
}

void install_gfx_driver(std::unique_ptr<gfx_driver> driver) { installed = std::move(driver); }
// Everything that draws, waits or reads keys runs with a display open; a
// call without one is a fault of the program, and says so rather than
// following a null pointer.
gfx_driver& gfx() {
    if (!installed) throw std::logic_error("no display driver is installed");
    return *installed;
}
bool gfx_installed() { return installed != nullptr; }

}  // namespace korvel
