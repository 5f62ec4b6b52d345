// The platform layer: installs the display driver this run uses, the SDL
// window or the headless harness.
#pragma once

namespace korvel {

int init_platform();
void close_platform();

}  // namespace korvel
