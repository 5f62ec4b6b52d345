// The platform layer: installs the display driver this run uses, the SDL
// window or the headless harness.
#pragma once

namespace korvel {

// Length of a display tick, which paces the interpreter.
constexpr int TICK_MS = 55;

// Installs the driver chosen by launch.headless. Returns 0, or the status
// the run must end with when the headless script cannot be used
// (STATUS_NO_GAME: unreadable or a bad line, reported).
int init_platform();
void close_platform();

}  // namespace korvel
