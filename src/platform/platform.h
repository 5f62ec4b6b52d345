// The platform layer: chooses the drivers this run uses, the SDL window and
// audio device on the desktop (the Win32 ones on Windows), the headless
// harness and its WAV capture.
#pragma once

namespace korvel {

// Length of a display tick, which paces the interpreter.
constexpr int TICK_MS = 55;

// Installs the driver chosen by launch.headless. Returns 0, or the status
// the run must end with when the headless script cannot be used
// (STATUS_NO_GAME: unreadable or a bad line, reported).
int init_platform();
void close_platform();

// The display of a tool that only draws into the frame: the headless
// driver without a script.
void install_offscreen_display();

// Opens the sound output the run asked for (the SDL audio device, the
// headless WAV capture, or the silent driver with --no-sound or on a
// headless run without --wav); see init_sound_with.
int init_sound();

}  // namespace korvel
