#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include "resources/resource_loader.h"
#include "support/game_folder.h"
#include "logic_compiler.h"
#include "support/run_korvel.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

constexpr char XVFB[] = "/usr/bin/Xvfb";

// Polls until the condition holds, for at most ten seconds.
template <typename Condition>
bool comes_true(Condition condition) {
    for (int i = 0; i < 500; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// A virtual X server of its own, on the first free display from 150 on.
class virtual_display {
public:
    virtual_display() {
        number = 150;
        while (std::filesystem::exists(socket()) || std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock"))
            ++number;
        pid = fork();
        if (pid == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execl(XVFB, XVFB, name().c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp", nullptr);
            _exit(126);
        }
    }
    ~virtual_display() { stop(); }
    bool up() const { return comes_true([&] { return std::filesystem::exists(socket()); }); }
    void stop() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    std::string name() const { return ":" + std::to_string(number); }

private:
    std::string socket() const { return "/tmp/.X11-unix/X" + std::to_string(number); }
    int number;
    pid_t pid = -1;
};

// The X server goes away under the open window: the run ends at once with
// the display status and says why, instead of spinning in Xlib's exit.
TEST(LostDisplay, EndsTheRunWithTheDisplayStatus) {
    if (access(XVFB, X_OK) != 0) GTEST_SKIP() << XVFB << " is not installed";
    test::game_folder game;
    game.add_resource(RES_LOGIC, 0, assemble_logic("return"));
    game.add_objects({{"key", 1}});
    test::temp_dir home;
    virtual_display display;
    ASSERT_TRUE(display.up());
    const std::string log = home.file("console.log");
    const test::korvel_process run =
        test::start_korvel({"--no-sound", "--log", log, game.path()}, home.str(),
                           {{"DISPLAY", display.name()}, {"SDL_RENDER_DRIVER", "software"}});
    const bool ready = comes_true([&] { return test::read_file(log).find("is ready") != std::string::npos; });
    display.stop();
    const test::run_result result = test::wait_korvel(run, std::chrono::seconds(10));
    ASSERT_TRUE(ready) << result.output;
    EXPECT_EQ(result.status, 127) << result.output;
    EXPECT_NE(result.output.find("korvel: the connection to the display was lost"), std::string::npos)
        << result.output;
}

}  // namespace
}  // namespace korvel
