// The settings screen's changes in the SDL window on Xvfb: a palette chosen
// shows at once in what the window holds, and a scale chosen resizes it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include "core/platform_driver.h"
#include "graphics/colours.h"
#include "graphics/screen.h"
#include "platform/sdl/sdl_display.h"
#include "support/fresh_start.h"
#include "support/temp_dir.h"
#include "support/virtual_display.h"

namespace korvel {
namespace {

uint32_t rgb_of(int colour) {
    const rgb8 c = to_rgb8(palette[size_t(colour)]);
    return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
}

// What the child saw: the window's middle pixel and what it should have
// been before and after the palette changed, and the window's size after
// set_scale(3).
struct seen {
    uint32_t before = 0, korvel_blue = 0, after = 0, ega_blue = 0;
    int width = 0, height = 0;
};

// In a child process, as the other window tests are: the X and D-Bus
// libraries keep caches to the end of the process that the leak checker
// would take for the test's leaks.
bool watch_window(const std::string& display_name, const std::string& file, seen& out) {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        setenv("DISPLAY", display_name.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        auto owned = std::make_unique<sdl_display>(2, false, renderer_choice::software);
        sdl_display& display = *owned;
        install_platform_driver(std::move(owned));
        if (display.open_display() != 0) _exit(2);
        const std::vector<uint8_t> row(FRAME_WIDTH, BLUE);
        for (int y = 0; y < FRAME_HEIGHT; ++y) display.write_row(0, y, FRAME_WIDTH, row.data());
        display.show_rect(0, 0, FRAME_WIDTH - 1, FRAME_HEIGHT - 1);
        seen s;
        int w = 0, h = 0;
        const auto middle = [&] { return display.read_window(w, h)[size_t(h / 2) * size_t(w) + size_t(w / 2)] & 0xFFFFFF; };
        s.before = middle();
        s.korvel_blue = rgb_of(BLUE);
        change_palette("ega");
        s.after = middle();
        s.ega_blue = rgb_of(BLUE);
        if (!display.set_scale(3)) _exit(3);
        test::comes_true([&] {
            display.wait_tick();
            display.read_window(s.width, s.height);
            return s.width == 960;
        });
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(&s), sizeof s);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(&out), sizeof out);
    return bool(in);
}

TEST(SettingsWindow, ThePaletteShowsAtOnceAndTheScaleResizes) {
    test::virtual_display display;
    if (!display.up()) GTEST_SKIP() << "Xvfb is missing or does not start: the window is not checked";
    start_fresh();
    test::temp_dir dir;
    seen s;
    ASSERT_TRUE(watch_window(display.name(), dir.file("seen.bin"), s));
    ASSERT_NE(s.korvel_blue, s.ega_blue);
    EXPECT_EQ(s.before, s.korvel_blue);
    EXPECT_EQ(s.after, s.ega_blue);
    EXPECT_EQ(s.width, 960);
    EXPECT_EQ(s.height, 720);
}

}  // namespace
}  // namespace korvel
