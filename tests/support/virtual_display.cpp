/*
 * Starts Xvfb as a child process and learns its display number through a pipe. The constructor
 * blocks until the server reports or its end of the pipe closes, and an empty name then means
 * there is no display.
 */
#include "support/virtual_display.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace korvel::test {

bool xvfb_installed() {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string folder = rest.substr(0, colon);
        if (!folder.empty() && access((folder + "/Xvfb").c_str(), X_OK) == 0) return true;
        rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    }
    return false;
}

// Xvfb writes the number of the display it took to the pipe once it takes
// connections (-displayfd).
virtual_display::virtual_display(const std::string& screen) {
    if (!xvfb_installed()) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        // Reached only when exec failed. _exit keeps the forked copy from running the test
        // program's exit handlers.
        _exit(127);
    }
    // While the parent held this write end open, the read below would never see the end of the
    // pipe if the child died.
    close(fds[1]);
    std::string number;
    char c = 0;
    while (pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
}

void virtual_display::stop() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    // Waits for the child to end, so that no zombie process remains.
    waitpid(pid, nullptr, 0);
    pid = -1;
}

}  // namespace korvel::test
