/*
 * Starts the programs under test and gathers what they wrote. The run_ functions join
 * start_program and wait_korvel, so they return after the program has ended. start_korvel returns
 * at once and leaves the waiting to its caller. Waiting ends in collect_output, which fills in the
 * texts and reports a run that had to be stopped.
 */
#include "support/run_korvel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/file_system.h"

namespace korvel::test {

void collect_output(const korvel_process& run, bool stopped, std::optional<std::chrono::milliseconds> limit,
                    run_result& result) {
    // The two streams come from separate files, so output doesn't show how their lines interleaved
    // in time.
    result.errors = read_file(run.error_file);
    result.output = read_file(run.output_file) + result.errors;
    if (!stopped) return;
    std::string line;
    for (const std::string& arg : run.args) line += " " + arg;
    const long long ms = limit ? (long long)limit->count() : RUN_LIMIT_SECONDS * 1000LL;
    // ADD_FAILURE marks the test as failed without leaving it, so the caller still gets its
    // result.
    ADD_FAILURE() << "korvel" << line << " was still running after " << ms << " ms and was stopped; its output:\n"
                  << result.output;
}

korvel_process start_korvel(const std::vector<std::string>& args, const std::string& home,
                            const std::vector<std::pair<std::string, std::string>>& environment,
                            run_limits limits) {
    return start_program(KORVEL_BINARY, args, home, environment, limits);
}

run_result run_agi_pack(const std::vector<std::string>& args, const std::string& home) {
    return wait_korvel(start_program(AGI_PACK_BINARY, args, home, {}, {}));
}

run_result run_korvel_make(const std::vector<std::string>& args, const std::string& home) {
    return wait_korvel(start_program(KORVEL_MAKE_BINARY, args, home, {}, {}));
}

run_result run_korvel(const std::vector<std::string>& args, const std::string& home, run_limits limits) {
    return wait_korvel(start_korvel(args, home, {}, limits));
}

std::string read_file(const std::string& path) {
    // Binary mode keeps line ends as written; a file that cannot be opened reads as an empty
    // string.
    std::ifstream in(native_path(path), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string shared_game(const std::string& name) {
    const std::string folder = std::string(KORVEL_SHARED_GAMES) + "/" + name;
    return std::filesystem::is_directory(folder) ? folder : "";
}

}  // namespace korvel::test
