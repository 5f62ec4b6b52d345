// The Linux command line: options begin with "--", the first other argument
// is the game folder.
#pragma once

#include <string>

namespace korvel {

enum class command_line_action { run, help, version, error };

struct command_line_result {
    command_line_action action = command_line_action::run;
    std::string error;  // for action error
};

// Fills `launch` from argv.
command_line_result parse_command_line(int argc, const char* const* argv);
std::string usage_text();

}  // namespace korvel
