#include <gtest/gtest.h>

#include <signal.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/options.h"
#include "graphics/screen.h"
#include "platform/headless/headless_display.h"
#include "platform/sdl/sdl_display.h"
#include "resources/identify.h"
#include "resources/resource_loader.h"
#include "support/game_folder.h"
#include "logic_compiler.h"
#include "support/pixels.h"
#include "support/run_korvel.h"
#include "support/temp_dir.h"
#include "support/virtual_display.h"

namespace korvel {
namespace {

test::virtual_display* xvfb = nullptr;

// The value of a key in the settings a run left in home, "" without it.
std::string read_setting_in(const test::temp_dir& home, const std::string& key) {
    std::istringstream lines(test::read_file(home.file(".config/korvel/settings")));
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
    return "";
}

// Frame contents in which every pixel differs from the ones beside, above
// and below it, with bytes beyond the 32 colours too: a row or column shown
// in the wrong place shows.
uint8_t pattern(int x, int y) { return uint8_t(x * 7 + y * 3 + (x / 5) * 11 + (y / 7) * 5); }

// How the window draws: the software path, SDL's accelerated renderer, and
// SDL's software renderer (what a window of an unusual pixel format gets).
struct drawing {
    const char* name;
    renderer_choice choice;
    const char* render_driver;  // SDL_RENDER_DRIVER, or nullptr for SDL's choice
    bool renderer;              // a renderer draws, not the window surface
};
const drawing drawings[] = {
    {"Software", renderer_choice::software, nullptr, false},
    {"Accelerated", renderer_choice::accelerated, nullptr, true},
    {"SdlSoftwareRenderer", renderer_choice::accelerated, "software", true},
};

class WindowReadback : public testing::TestWithParam<std::tuple<drawing, int>> {
protected:
    static void SetUpTestSuite() { xvfb = new test::virtual_display; }
    static void TearDownTestSuite() {
        delete xvfb;
        xvfb = nullptr;
    }
    void SetUp() override {
        if (!xvfb->up()) GTEST_SKIP() << "Xvfb is missing or does not start: the window is not checked";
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
    bool in_strips = false;
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// Opens the window on the virtual display, shows the pattern and reads the
// window back. It runs in a child process that ends without running its
// exit handlers: the X and D-Bus libraries keep caches to the end of the
// process, which the leak checker would take for the test's leaks.
std::optional<readback> show_in_window(const drawing& how, int scale, const std::string& file) {
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        setenv("DISPLAY", xvfb->name().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        if (how.render_driver) setenv("SDL_RENDER_DRIVER", how.render_driver, 1);
        else unsetenv("SDL_RENDER_DRIVER");
        sdl_display display(scale, false, how.choice);
        if (display.open_display() != 0) _exit(2);
        std::vector<uint8_t> row(FRAME_WIDTH);
        for (int y = 0; y < FRAME_HEIGHT; ++y) {
            for (int x = 0; x < FRAME_WIDTH; ++x) row[size_t(x)] = pattern(x, y);
            display.write_row(0, y, FRAME_WIDTH, row.data());
        }
        // In two flushes, as the game's refreshes come.
        display.show_rect(0, 0, 319, 99);
        display.show_rect(0, 100, 319, 199);
        int header[4] = {display.uses_renderer(), 0, 0, display.draws_in_strips()};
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
    int header[4] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    readback result{header[0] != 0, header[3] != 0, header[1], header[2], {}};
    result.pixels.resize(size_t(std::max(0, header[1])) * size_t(std::max(0, header[2])));
    in.read(reinterpret_cast<char*>(result.pixels.data()), std::streamsize(result.pixels.size() * sizeof(uint32_t)));
    if (!in) result.pixels.clear();
    return result;
}

TEST_P(WindowReadback, ShowsTheHeadlessShotScaled) {
    const auto [how, scale] = GetParam();
    const test::rgb_image shot = headless_shot();
    ASSERT_EQ(shot.width, FRAME_WIDTH);
    ASSERT_EQ(shot.height, FRAME_HEIGHT);

    const std::optional<readback> window = show_in_window(how, scale, home.file("window.bin"));
    ASSERT_TRUE(window) << "the window could not be opened, drawn and read on " << xvfb->name();
    if (how.renderer && !window->used_renderer) {
        GTEST_SKIP() << "SDL has no accelerated renderer here (no GL driver): only the software path is checked";
    }
    if (!how.renderer) {
        EXPECT_FALSE(window->used_renderer);
        EXPECT_TRUE(window->in_strips) << "on X the software path keeps no copy of the window";
    }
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

// Renderer= in the settings chooses how the window is drawn unless
// --renderer does; a value that names no renderer is reported and auto used.
TEST(WindowRenderer, ComesFromTheCommandLineOrTheSettings) {
    test::virtual_display display;
    if (!display.up()) GTEST_SKIP() << "Xvfb is missing or does not start: the window is not checked";
    test::game_folder game;
    game.add_resource(RES_LOGIC, 0, assemble_logic("return"));
    game.add_objects({{"key", 1}});
    constexpr const char* accelerated_tried[] = {"sdl: the window is drawn by the ", "sdl: no accelerated renderer"};
    constexpr const char* software[] = {"sdl: the window is drawn in software\n"};
    const struct {
        const char* settings;
        std::vector<std::string> options;
        std::vector<const char*> any_of;  // the log holds one of these lines
    } cases[] = {
        {"Renderer=accelerated\n", {}, {std::begin(accelerated_tried), std::end(accelerated_tried)}},
        {"Renderer=accelerated\n", {"--renderer", "software"}, {std::begin(software), std::end(software)}},
        {"Renderer=software\n", {"--renderer", "accelerated"},
         {std::begin(accelerated_tried), std::end(accelerated_tried)}},
        {"Renderer=opengl\n", {}, {"settings: Renderer=opengl is not auto, software or accelerated; auto is used\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + (c.options.empty() ? "" : " with --renderer " + c.options[1]));
        test::temp_dir home;
        home.write(".config/korvel/settings", c.settings);
        const std::string log = home.file("console.log");
        std::vector<std::string> args = {"--no-sound", "--log", log};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(game.path());
        const test::korvel_process run = test::start_korvel(args, home.str(), {{"DISPLAY", display.name()}});
        const bool ready = test::comes_true([&] { return test::read_file(log).find("is ready") != std::string::npos; });
        kill(run.pid, SIGKILL);
        const test::run_result result = test::wait_korvel(run, std::chrono::seconds(10));
        ASSERT_TRUE(ready) << result.output;
        const std::string text = test::read_file(log);
        EXPECT_TRUE(std::any_of(c.any_of.begin(), c.any_of.end(),
                                [&](const char* line) { return text.find(line) != std::string::npos; }))
            << text;
    }
}

// The titles of the windows on the display, as the window manager reads them
// (_NET_WM_NAME, in UTF-8).
// The root window and every window below it, a window before its children.
std::vector<Window> every_window(Display* x) {
    std::vector<Window> windows = {DefaultRootWindow(x)};
    for (size_t i = 0; i < windows.size(); ++i) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(x, windows[i], &root, &parent, &children, &count)) {
            windows.insert(windows.end(), children, children + count);
            if (children) XFree(children);
        }
    }
    return windows;
}

std::vector<std::string> window_titles(const std::string& display_name) {
    std::vector<std::string> titles;
    Display* x = XOpenDisplay(display_name.c_str());
    if (!x) return titles;
    const Atom name = XInternAtom(x, "_NET_WM_NAME", False), utf8 = XInternAtom(x, "UTF8_STRING", False);
    for (const Window window : every_window(x)) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* value = nullptr;
        if (XGetWindowProperty(x, window, name, 0, 1024, False, utf8, &type, &format, &count, &after, &value) ==
                Success && value) {
            titles.emplace_back(reinterpret_cast<const char*>(value), count);
            XFree(value);
        }
    }
    XCloseDisplay(x);
    return titles;
}

// The title names the game by the title its list gives it, letters beyond
// ASCII included.
TEST(WindowTitle, NamesTheGameBeingPlayed) {
    test::virtual_display display;
    if (!display.up()) GTEST_SKIP() << "Xvfb is missing or does not start: the window is not checked";
    test::game_folder game;
    game.add_resource(RES_LOGIC, 0, assemble_logic("set.game.id 1\nreturn\nmessage 1 \"LANTERN\""));
    game.add_objects({{"key", 1}});
    game.add_words({{"look", 1}});
    test::temp_dir home;
    char sum[16];
    std::snprintf(sum, sizeof sum, "0x%x", sum_of_game(game.path())->sum);
    home.write(".config/korvel/korvel.conf", std::string(sum) + " 0x2917 Lantern H\xc3\xbcgel\n");
    const std::string log = home.file("console.log");
    const test::korvel_process run =
        test::start_korvel({"--no-sound", "--log", log, game.path()}, home.str(), {{"DISPLAY", display.name()}});
    const std::string expected = "Korvel \u2014 Lantern H\xc3\xbcgel";
    std::vector<std::string> titles;
    const bool named = test::comes_true([&] {
        titles = window_titles(display.name());
        return std::find(titles.begin(), titles.end(), expected) != titles.end();
    });
    kill(run.pid, SIGKILL);
    const test::run_result result = test::wait_korvel(run, std::chrono::seconds(10));
    std::string seen;
    for (const std::string& title : titles) seen += " \"" + title + "\"";
    EXPECT_TRUE(named) << "titles:" << seen << "\n" << result.output << test::read_file(log);
}

struct x_geometry {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const x_geometry&, const x_geometry&) = default;
};

// Where Korvel's window is on the display: the first window named
// "Korvel..." (no window manager reparents it, so it sits on the root).
std::optional<x_geometry> korvel_window(const std::string& display_name) {
    Display* x = XOpenDisplay(display_name.c_str());
    if (!x) return std::nullopt;
    std::optional<x_geometry> found;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i) {
            char* name = nullptr;
            XWindowAttributes attributes{};
            if (XFetchName(x, children[i], &name) && name) {
                if (std::string(name).starts_with("Korvel") && XGetWindowAttributes(x, children[i], &attributes) &&
                    attributes.map_state == IsViewable)
                    found = x_geometry{attributes.x, attributes.y, attributes.width, attributes.height};
                XFree(name);
            }
        }
        if (children) XFree(children);
    }
    XCloseDisplay(x);
    return found;
}

void move_korvel_window(const std::string& display_name, const x_geometry& to) {
    Display* x = XOpenDisplay(display_name.c_str());
    if (!x) return;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i) {
            char* name = nullptr;
            if (XFetchName(x, children[i], &name) && name) {
                if (std::string(name).starts_with("Korvel"))
                    XMoveResizeWindow(x, children[i], to.x, to.y, unsigned(to.w), unsigned(to.h));
                XFree(name);
            }
        }
        if (children) XFree(children);
    }
    XCloseDisplay(x);
}

// The window opens where it was when it last closed, and full screen fills
// the screen with no window manager to ask.
TEST(WindowPlace, IsRememberedAndFullScreenNeedsNoWindowManager) {
    test::virtual_display display("1024x768x24");
    if (!display.up()) GTEST_SKIP() << "Xvfb is missing or does not start: the window is not checked";
    test::game_folder game;
    game.add_resource(RES_LOGIC, 0, assemble_logic("return"));
    game.add_objects({{"key", 1}});
    test::temp_dir home;
    const auto start = [&](std::vector<std::string> options) {
        options.insert(options.end(), {"--no-sound", game.path()});
        return test::start_korvel(options, home.str(), {{"DISPLAY", display.name()}});
    };
    // A sanitized start on a loaded machine may take a while to show its window.
    const auto settled_at = [&](const x_geometry& expected) {
        std::optional<x_geometry> seen;
        for (int round = 0; round < 3; ++round)
            if (test::comes_true([&] { return (seen = korvel_window(display.name())) == expected; })) return true;
        if (seen) ADD_FAILURE() << "the window is " << seen->w << "x" << seen->h << " at " << seen->x << "," << seen->y;
        else ADD_FAILURE() << "no window is shown";
        return false;
    };
    const auto stop = [](const test::korvel_process& run) {
        kill(run.pid, SIGTERM);
        return test::wait_korvel(run, std::chrono::seconds(30));
    };
    const x_geometry moved{150, 100, 700, 500};
    test::korvel_process run = start({"--scale", "1"});
    const bool shown = settled_at({352, 264, 320, 240});  // --scale 1, centred
    if (shown) {
        move_korvel_window(display.name(), moved);
        EXPECT_TRUE(settled_at(moved));
    }
    const test::run_result first = stop(run);
    ASSERT_TRUE(shown) << first.output;
    EXPECT_EQ(read_setting_in(home, "WindowSize"), "700x500");
    EXPECT_EQ(read_setting_in(home, "WindowPosition"), "150,100");
    EXPECT_EQ(read_setting_in(home, "Fullscreen"), "off");

    run = start({});
    EXPECT_TRUE(settled_at(moved));
    stop(run);

    run = start({"--fullscreen"});
    EXPECT_TRUE(settled_at({0, 0, 1024, 768}));
    stop(run);
    EXPECT_EQ(read_setting_in(home, "Fullscreen"), "on");
    EXPECT_EQ(read_setting_in(home, "WindowSize"), "700x500");
}

// openbox on the display, as long as it lives: a window manager that
// reparents each window into a frame with a title bar.
class window_manager {
public:
    explicit window_manager(const std::string& display_name) {
        if (!test::installed("openbox")) return;
        pid = fork();
        if (pid == 0) {
            setenv("DISPLAY", display_name.c_str(), 1);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execlp("openbox", "openbox", static_cast<char*>(nullptr));
            _exit(127);
        }
        Display* x = XOpenDisplay(display_name.c_str());
        if (!x) return;
        const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
        running = test::comes_true([&] {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* value = nullptr;
            const bool set = XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW, &type,
                                                &format, &count, &after, &value) == Success && count == 1;
            if (value) XFree(value);
            return set;
        });
        XCloseDisplay(x);
    }
    ~window_manager() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    window_manager(const window_manager&) = delete;
    window_manager& operator=(const window_manager&) = delete;
    bool up() const { return running; }

private:
    pid_t pid = -1;
    bool running = false;
};

// Where the inside of Korvel's window is on the screen and how tall the
// frame's top is, wherever in the tree of windows the manager put it.
struct framed_window {
    x_geometry inside;
    long frame_top = 0;
};
std::optional<framed_window> framed_korvel_window(const std::string& display_name) {
    Display* x = XOpenDisplay(display_name.c_str());
    if (!x) return std::nullopt;
    const Atom extents = XInternAtom(x, "_NET_FRAME_EXTENTS", False);
    std::optional<framed_window> found;
    for (const Window window : every_window(x)) {
        char* name = nullptr;
        XWindowAttributes attributes{};
        if (XFetchName(x, window, &name) && name) {
            Window child = 0;
            int left = 0, top = 0;
            if (std::string(name).starts_with("Korvel") && XGetWindowAttributes(x, window, &attributes) &&
                attributes.map_state == IsViewable &&
                XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &left, &top, &child)) {
                framed_window seen{{left, top, attributes.width, attributes.height}, 0};
                Atom type = 0;
                int format = 0;
                unsigned long count = 0, after = 0;
                unsigned char* value = nullptr;
                if (XGetWindowProperty(x, window, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after,
                                       &value) == Success && value && count == 4)
                    seen.frame_top = reinterpret_cast<const long*>(value)[2];
                if (value) XFree(value);
                found = seen;
            }
            XFree(name);
        }
        if (found) break;
    }
    XCloseDisplay(x);
    return found;
}

// Under a window manager that puts a title bar above the window, the window
// opens where it closed, start after start (it once crept down by the title
// bar's height each time).
TEST(WindowPlace, StaysPutUnderAWindowManager) {
    test::virtual_display display("1024x768x24");
    if (!display.up()) GTEST_SKIP() << "Xvfb is missing or does not start: the window is not checked";
    const window_manager manager(display.name());
    if (!manager.up()) GTEST_SKIP() << "openbox is missing or does not start: the framed window is not checked";
    test::game_folder game;
    game.add_resource(RES_LOGIC, 0, assemble_logic("return"));
    game.add_objects({{"key", 1}});
    test::temp_dir home;
    // Framed and placed once the manager has had its say; the first start
    // goes wherever it is put.
    const auto open_at = [&](std::optional<x_geometry> expected) {
        const test::korvel_process run =
            test::start_korvel({"--no-sound", game.path()}, home.str(), {{"DISPLAY", display.name()}});
        std::optional<framed_window> seen;
        test::comes_true([&] {
            seen = framed_korvel_window(display.name());
            return seen && seen->frame_top > 0 && (!expected || seen->inside == *expected);
        });
        kill(run.pid, SIGTERM);
        const test::run_result result = test::wait_korvel(run, std::chrono::seconds(30));
        EXPECT_TRUE(seen) << "no window is shown\n" << result.output;
        return seen;
    };
    const std::optional<framed_window> first = open_at(std::nullopt);
    ASSERT_TRUE(first);
    ASSERT_GT(first->frame_top, 0) << "openbox gave the window no title bar";
    for (int start = 2; start <= 3; ++start) {
        const std::optional<framed_window> again = open_at(first->inside);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->inside, first->inside)
            << "start " << start << ": the window is " << again->inside.w << "x" << again->inside.h << " at "
            << again->inside.x << "," << again->inside.y << ", it closed " << first->inside.w << "x"
            << first->inside.h << " at " << first->inside.x << "," << first->inside.y;
    }
}

INSTANTIATE_TEST_SUITE_P(RenderersAndScales, WindowReadback,
                         testing::Combine(testing::ValuesIn(drawings), testing::Values(1, 2, 3)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "Scale" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace korvel
