// Runs the korvel program as a player or a script would, and collects what
// it left behind.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvel::test {

struct run_result {
    int status = -1;      // exit status, or -1 when it did not exit normally
    std::string output;   // standard output, then standard error
    std::string errors;   // standard error alone
};

// A disk that fills up: no file of the run (its captured output included)
// may grow past file_size bytes; writes past it fail with EFBIG, SIGXFSZ
// being ignored, so the program sees the error as it would see ENOSPC.
struct run_limits {
    long file_size = -1;  // -1: no limit
};

// Runs the korvel binary with the arguments; HOME and XDG_CONFIG_HOME point
// at home so no real settings are read or written. A run still going after
// two minutes hangs: it is killed, and the running test fails with what the
// run wrote.
run_result run_korvel(const std::vector<std::string>& args, const std::string& home, run_limits limits = {});

// Runs the agi-pack binary the same way.
run_result run_agi_pack(const std::vector<std::string>& args, const std::string& home);
// And the korvel-make binary.
run_result run_korvel_make(const std::vector<std::string>& args, const std::string& home);

// The same run started in the background, with more environment variables.
struct korvel_process {
    int pid = -1;
    std::string output_file;
    std::string error_file;
    std::vector<std::string> args;
};
korvel_process start_korvel(const std::vector<std::string>& args, const std::string& home,
                            const std::vector<std::pair<std::string, std::string>>& environment = {},
                            run_limits limits = {});
// Waits for the run to end. A run still going after the limit (or the two
// minutes) is killed: it hangs, its status is -1 and the running test fails
// with what it wrote.
run_result wait_korvel(const korvel_process& run, std::optional<std::chrono::milliseconds> limit = std::nullopt);

// How the runs are started and awaited on each system (run_korvel_posix.cpp,
// run_korvel_win32.cpp).
korvel_process start_program(std::string binary, const std::vector<std::string>& args, const std::string& home,
                             const std::vector<std::pair<std::string, std::string>>& environment,
                             run_limits limits);
// Reads the run's output and errors into result once it has ended; a run
// that had to be stopped is a failure naming its command line and limit.
void collect_output(const korvel_process& run, bool stopped, std::optional<std::chrono::milliseconds> limit,
                    run_result& result);
// Far beyond any run of the suite, even under the sanitizers.
constexpr unsigned RUN_LIMIT_SECONDS = 120;

// Ends a run started in the background at once, as a crash or a power cut
// would; wait_korvel still collects it.
void kill_korvel(const korvel_process& run);

// Whether /dev/full is the device that refuses every write. Tests check
// before they aim a write at it: as root, a broken writer that replaces its
// target would put a plain file in its place.
bool full_device_present();

std::string read_file(const std::string& path);

// The folder of a shared game, or "" when the shared games are not there.
std::string shared_game(const std::string& name);

}  // namespace korvel::test
