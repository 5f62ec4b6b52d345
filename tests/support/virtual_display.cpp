#include "support/virtual_display.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <random>

namespace korvel::test {

bool installed(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string folder = rest.substr(0, colon);
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
        rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    }
    return false;
}

bool xvfb_installed() { return installed("Xvfb"); }

// Xvfb writes the display's number to the pipe once it takes connections
// (-displayfd). The number is a random one far above the usual few: with
// -displayfd alone the server takes the lowest free number, which is often
// one another test's server has just given up, and a server still stopping
// there removes the new one's socket with its own, so the new server takes
// no connection. A number in use makes Xvfb end at once, and another is
// tried.
virtual_display::virtual_display(const std::string& screen) {
    if (!xvfb_installed()) return;
    std::random_device seed;
    std::mt19937 numbers(seed() ^ uint32_t(getpid()));
    std::uniform_int_distribution<int> pick(1000, 29999);
    for (int attempt = 0; attempt < 16 && name_.empty(); ++attempt)
        if (!start(screen, pick(numbers))) stop();
}

bool virtual_display::start(const std::string& screen, int number) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        const std::string display = ":" + std::to_string(number), fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string written;
    char c = 0;
    while (pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n') written += c;
    close(fds[0]);
    if (written.empty()) return false;
    name_ = ":" + written;
    return true;
}

void virtual_display::stop() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    // Waits for the child to end, so that no zombie process remains.
    waitpid(pid, nullptr, 0);
    pid = -1;
}

}  // namespace korvel::test
