// Runs the korvel program as a player or a script would, and collects what
// it left behind.
#pragma once

#include <string>
#include <vector>

namespace korvel::test {

struct run_result {
    int status = -1;      // exit status, or -1 when it did not exit normally
                          // (a run still going after two minutes is killed)
    std::string output;   // standard output and standard error together
};

// Runs the korvel binary with the arguments; HOME and XDG_CONFIG_HOME point
// at home so no real settings are read or written.
run_result run_korvel(const std::vector<std::string>& args, const std::string& home);

std::string read_file(const std::string& path);

// The folder of a shared game, or "" when the shared games are not there.
std::string shared_game(const std::string& name);

}  // namespace korvel::test
