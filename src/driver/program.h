// The program driver: start-up, the load/run/restart loop and shut-down.
#pragma once

#include <string>

#include "resources/resource_loader.h"

namespace korvel {

extern resource_loader* current_loader;

// Runs the whole program as the command line asked; returns the exit status.
int run_program();

// Opens the --log file, when one was given; STATUS_FILE, with the cause
// noted, when it cannot be written.

// Without a game: the console alone, until its load command has loaded
// one (run_state 2). Its quit command ends the program.
void play_from_console();

int detect_game(const std::string* folder);
int load_game();
int unload_game();
void unload_all_resources();
int load_resource(int type, int number);
int unload_resource(int type, int number);

// Ends the process now with the status, shutting down sound and display
// first (the player closed the window, or a headless run reached its end).
// The status becomes STATUS_FILE when an output file of the run (the WAV,
// the shot, the state, the log) cannot be completed.
[[noreturn]] void end_program(int status);

// Resets every subsystem's process state, so each test starts clean.
void reset_process_state();

}  // namespace korvel
