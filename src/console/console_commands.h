// The console's command line: a flag or a variable to look at or set
// ("f12", "v30=0x10"), a registered console command with its arguments
// ("help", "step 3"), or any action command of the logics by name
// ("new.room 5"), run at once as if a logic had executed it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/console_record.h"

namespace korvel {

// A command is given at most the first five words after its name.
constexpr int MAX_COMMAND_ARGS = 5;

// Appends a command to the registry; the first of a name is the one run.
void register_command(const std::string& name, const std::string& description, command_handler handler);
// Builds the registry of the console's commands, puts the debugger in its
// starting state and starts the console (console.h).
void register_console_commands();
// 0 when the line was handled (a usage or argument-count message counts)
// or empty, 255 when nothing matched.
int eval_console_line(std::string_view line);

// What the commands need from the program's top, which fills them in at
// start-up: the program layer sits above the console.
struct console_hooks {
    // 0 when the folder (null: the current one) holds a game, which
    // load_game then loads; otherwise a status, and why.
    int (*detect_game)(const std::string* folder, std::string& cause) = nullptr;
    // 0 once the game is loaded; otherwise a status, and why, with
    // nothing left loaded.
    int (*load_game)(std::string& cause) = nullptr;
};
void set_console_hooks(const console_hooks& hooks);

}  // namespace korvel
