// Runs of the programs on Linux: fork and exec, with the limits set in the
// child.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <thread>

#include "support/run_korvel.h"

namespace korvel::test {

// Returns while the child is still running, so wait_korvel must follow to reap it. A failed fork
// leaves pid at -1, which wait_korvel turns into status -1. The output names are fixed, so runs
// overlapping in time need different homes.
korvel_process start_program(std::string binary, const std::vector<std::string>& args, const std::string& home,
                             const std::vector<std::pair<std::string, std::string>>& environment,
                             run_limits limits) {
    korvel_process run{-1, home + "/korvel-output.txt", home + "/korvel-errors.txt", args};
    run.pid = fork();
    if (run.pid == 0) {
        std::vector<char*> argv;
        argv.push_back(binary.data());
        // argv points into these strings, so the vector must not change between here and execv.
        std::vector<std::string> copies(args);
        for (auto& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        alarm(RUN_LIMIT_SECONDS);  // survives the exec: a run that never ends is killed
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
        // Set last, so a test can override HOME and XDG_CONFIG_HOME.
        for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
        std::FILE* out = std::fopen(run.output_file.c_str(), "w");
        std::FILE* err = std::fopen(run.error_file.c_str(), "w");
        if (out) dup2(fileno(out), 1);
        if (err) dup2(fileno(err), 2);
        if (limits.file_size >= 0) {
            // An ignored signal stays ignored across exec; otherwise SIGXFSZ would kill the
            // program before it saw the write error.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit = {rlim_t(limits.file_size), rlim_t(limits.file_size)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers inherited
        // from the test process.
        _exit(126);
    }
    return run;
}

run_result wait_korvel(const korvel_process& run, std::optional<std::chrono::milliseconds> limit) {
    run_result result;
    int wait_status = 0;
    pid_t ended = -1;
    bool stopped = false;
    if (run.pid > 0 && !limit) ended = waitpid(run.pid, &wait_status, 0);
    if (run.pid > 0 && limit) {
        const auto give_up = std::chrono::steady_clock::now() + *limit;
        // waitpid gives 0 while the child runs. Polling every 20 ms means the limit can be overrun
        // by about that much.
        while ((ended = waitpid(run.pid, &wait_status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (ended == 0) {
            kill(run.pid, SIGKILL);
            ended = waitpid(run.pid, &wait_status, 0);
            stopped = true;
        }
    }
    if (ended == run.pid && WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
    // Without a limit the wait above blocks, and the child's own alarm ends a hanging run.
    if (ended == run.pid && WIFSIGNALED(wait_status) && WTERMSIG(wait_status) == SIGALRM) stopped = true;
    collect_output(run, stopped, limit, result);
    return result;
}

void kill_korvel(const korvel_process& run) {
    // The guard matters: kill with pid -1 would signal every process the user may signal.
    if (run.pid > 0) kill(run.pid, SIGKILL);
}

bool full_device_present() {
    struct stat info {};
    // Character device 1:7 is /dev/full on Linux; a plain file of that name fails the test.
    return stat("/dev/full", &info) == 0 && S_ISCHR(info.st_mode) && major(info.st_rdev) == 1 &&
           minor(info.st_rdev) == 7;
}

}  // namespace korvel::test
