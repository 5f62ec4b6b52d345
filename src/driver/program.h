// The program driver: start-up, the load/run/restart loop and shut-down.
#pragma once

#include <string>

namespace korvel {

// Runs the whole program as the command line asked; returns the exit status.
// A run that ends inside a wait (the window closed, a headless run reached
// its end) unwinds to here and shuts down as any other. The status becomes
// STATUS_FILE when an output file of the run (the WAV, the shot, the state,
// the log) cannot be completed.
int run_program();

// Without a game: the console alone, until its load command has loaded
// one (run_state 2). Its quit command ends the run.
void play_from_console();

int detect_game(const std::string* folder);
int load_game();
int unload_game();
void unload_all_resources();

// Sets the palette from --palette, else from Palette= in the settings,
// else korvel; a stored name that is neither is said on the console and
// korvel is used.
void choose_palette();
// The sound device's volume: --volume, else Volume= of the settings (a
// value that is not 0..100 is said on the console), else 100.
void choose_volume();
// How ego walks to a click: --click-walk, else ClickWalk= of the settings,
// straight or around (the default; another value is said on the console).
void choose_click_walk();
// The window's scale and full screen: --scale, else Scale= (1..8) of the
// settings, else 2; --fullscreen, else Fullscreen=on. A value the settings
// cannot mean is said on the console.
void choose_window();
// Sets the font's character set from --charset, else from the game list's
// letter c, else from Charset= in the settings; code page 437 by default.
void choose_charset();

// Fills in the hooks through which the lower subsystems reach the ones
// above them: the console takes the log lines and a look at the keys of
// every wait, the console commands reach the program's loading, and the
// resource loaders hand what they read to the decoders.
void connect_layers();

}  // namespace korvel
