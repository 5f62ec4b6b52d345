#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/options.h"
#include "graphics/screen.h"
#include "platform/headless/headless_display.h"
#include "platform/sdl/sdl_display.h"
#include "support/pixels.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

bool on_path(const std::string& program) {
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

// A virtual X display of our own for the tests of this file: the window
// goes to a real X server, and nothing shows on the desktop of whoever runs
// the tests.
class virtual_display {
public:
    virtual_display() {
        if (!on_path("Xvfb")) return;
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 2);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c = 0;
        while (pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) name = ":" + number;
    }
    ~virtual_display() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    virtual_display(const virtual_display&) = delete;
    virtual_display& operator=(const virtual_display&) = delete;

    std::string name;  // "" when no display could be started

private:
    pid_t pid = -1;
};

virtual_display* xvfb = nullptr;

// Frame contents in which every pixel differs from the ones beside, above
// and below it, with bytes beyond the 32 colours too: a row or column shown
// in the wrong place shows.
uint8_t pattern(int x, int y) { return uint8_t(x * 7 + y * 3 + (x / 5) * 11 + (y / 7) * 5); }

class WindowReadback : public testing::TestWithParam<std::tuple<renderer_choice, int>> {
protected:
    static void SetUpTestSuite() { xvfb = new virtual_display; }
    static void TearDownTestSuite() {
        delete xvfb;
        xvfb = nullptr;
    }
    void SetUp() override {
        if (xvfb->name.empty()) GTEST_SKIP() << "Xvfb is missing or does not start: the window is not checked";
        for (int i = 0; i < 32; ++i) palette[size_t(i)] = {uint8_t(i * 2), uint8_t(63 - i), uint8_t((i * 5) % 64)};
    }

    // The headless driver's shot of the pattern: what the window must show, scaled.
    test::rgb_image headless_shot() {
        launch.shot_file = home.file("shot.png");
        headless_display headless({}, false);
        headless.open_display();
        std::vector<uint8_t> row(FRAME_WIDTH);
        for (int y = 0; y < FRAME_HEIGHT; ++y) {
            for (int x = 0; x < FRAME_WIDTH; ++x) row[size_t(x)] = pattern(x, y);
            headless.write_row(0, y, FRAME_WIDTH, row.data());
        }
        headless.close_display();
        launch.shot_file.clear();
        return test::read_png(home.file("shot.png"));
    }

    test::temp_dir home;
};

struct readback {
    bool used_renderer = false;
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// Opens the window on the virtual display, shows the pattern and reads the
// window back. It runs in a child process that ends without running its
// exit handlers: the X and D-Bus libraries keep caches to the end of the
// process, which the leak checker would take for the test's leaks.
std::optional<readback> show_in_window(renderer_choice renderer, int scale, const std::string& file) {
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        setenv("DISPLAY", xvfb->name.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        sdl_display display(scale, false, renderer);
        if (display.open_display() != 0) _exit(2);
        std::vector<uint8_t> row(FRAME_WIDTH);
        for (int y = 0; y < FRAME_HEIGHT; ++y) {
            for (int x = 0; x < FRAME_WIDTH; ++x) row[size_t(x)] = pattern(x, y);
            display.write_row(0, y, FRAME_WIDTH, row.data());
        }
        // In two flushes, as the game's refreshes come.
        display.show_rect(0, 0, 319, 99);
        display.show_rect(0, 100, 319, 199);
        int header[3] = {display.uses_renderer(), 0, 0};
        const std::vector<uint32_t> window = display.read_window(header[1], header[2]);
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(header), sizeof header);
        out.write(reinterpret_cast<const char*>(window.data()), std::streamsize(window.size() * sizeof(uint32_t)));
        out.close();
        _exit(out ? 0 : 3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    int header[3] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    readback result{header[0] != 0, header[1], header[2], {}};
    result.pixels.resize(size_t(std::max(0, header[1])) * size_t(std::max(0, header[2])));
    in.read(reinterpret_cast<char*>(result.pixels.data()), std::streamsize(result.pixels.size() * sizeof(uint32_t)));
    if (!in) result.pixels.clear();
    return result;
}

TEST_P(WindowReadback, ShowsTheHeadlessShotScaled) {
    const auto [renderer, scale] = GetParam();
    const test::rgb_image shot = headless_shot();
    ASSERT_EQ(shot.width, FRAME_WIDTH);
    ASSERT_EQ(shot.height, FRAME_HEIGHT);

    const std::optional<readback> window = show_in_window(renderer, scale, home.file("window.bin"));
    ASSERT_TRUE(window) << "the window could not be opened, drawn and read on " << xvfb->name;
    EXPECT_EQ(window->used_renderer, renderer == renderer_choice::accelerated);
    ASSERT_EQ(window->width, 320 * scale);
    ASSERT_EQ(window->height, 240 * scale);
    ASSERT_EQ(window->pixels.size(), size_t(window->width) * size_t(window->height));
    int wrong = 0;
    for (int py = 0; py < window->height && wrong < 5; ++py)
        for (int px = 0; px < window->width && wrong < 5; ++px) {
            // Window row py shows frame row 5 py / 6s (integer division).
            const auto want = shot.pixel(px / scale, py * 5 / (6 * scale));
            const uint32_t got = window->pixels[size_t(py) * size_t(window->width) + size_t(px)] & 0xFFFFFF;
            const uint32_t expected = uint32_t(want[0]) << 16 | uint32_t(want[1]) << 8 | want[2];
            if (got == expected) continue;
            ++wrong;
            ADD_FAILURE() << "window pixel " << px << "," << py << " is " << std::hex << got << ", the shot's pixel "
                          << std::dec << px / scale << "," << py * 5 / (6 * scale) << " is " << std::hex << expected;
        }
}

INSTANTIATE_TEST_SUITE_P(RenderersAndScales, WindowReadback,
                         testing::Combine(testing::Values(renderer_choice::software, renderer_choice::accelerated),
                                          testing::Values(1, 2, 3)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == renderer_choice::software ? "Software"
                                                                                                      : "Accelerated") +
                                    "Scale" + std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace korvel
