#include "graphics/gfx_driver.h"

namespace korvel {

namespace {
std::unique_ptr<gfx_driver> installed;
}

void install_gfx_driver(std::unique_ptr<gfx_driver> driver) { installed = std::move(driver); }
gfx_driver& gfx() { return *installed; }
bool gfx_installed() { return installed != nullptr; }

}  // namespace korvel
