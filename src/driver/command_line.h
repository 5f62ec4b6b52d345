// The command line: options begin with "--", the first other argument is
// the game folder.
#pragma once

#include <string>

namespace korvel {

enum class command_line_action { run, help, version, error };

struct command_line_result {
    command_line_action action = command_line_action::run;
    std::string error;  // for action error
};

// How the words of a game folder's path are given. On Windows a path with
// blanks may come unquoted (korvel.exe C:\My Games\kq1), as the Windows
// programs of the games' time took everything after the program's name;
// there the words that follow the folder, up to the next option, are joined
// to it with one blank each.
enum class folder_words { one_argument, joined };

// Fills `launch` from argv.
command_line_result parse_command_line(int argc, const char* const* argv,
                                       folder_words words = folder_words::one_argument);
std::string usage_text();

}  // namespace korvel
