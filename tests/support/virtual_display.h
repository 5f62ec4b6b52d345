// A virtual X server (Xvfb) of a test's own, on a display number of its own,
// so tests that open real windows show nothing on the desktop of whoever
// runs them and never meet another program's server; and a wait for what a
// program in such a window does.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <thread>

namespace korvel::test {

class virtual_display {
public:
    // Starts Xvfb with one screen of the size given ("1280x1024x24").
    explicit virtual_display(const std::string& screen = "1280x1024x24");
    ~virtual_display() { stop(); }
    virtual_display(const virtual_display&) = delete;
    virtual_display& operator=(const virtual_display&) = delete;

    // Whether the server runs and takes connections.
    bool up() const { return !name_.empty(); }
    // ":N", the value for DISPLAY; "" when Xvfb is missing or did not start.
    const std::string& name() const { return name_; }
    // Ends the server (the windows on it lose their display).
    void stop();

private:
    // Starts Xvfb on display :number; false when it ends without taking it.
    bool start(const std::string& screen, int number);
    std::string name_;
    pid_t pid = -1;
};

// Whether the program (Xvfb, a window manager) can be found on PATH.
bool installed(const std::string& program);
bool xvfb_installed();

// Polls until the condition holds, for at most ten seconds.
template <typename Condition>
bool comes_true(Condition condition) {
    for (int i = 0; i < 500; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace korvel::test
