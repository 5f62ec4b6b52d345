#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "resources/resource_loader.h"
#include "support/game_folder.h"
#include "logic_compiler.h"
#include "support/run_korvel.h"
#include "support/temp_dir.h"
#include "support/virtual_display.h"

namespace korvel {
namespace {

// The X server goes away under the open window: the run ends at once with
// the display status and says why, instead of spinning in Xlib's exit.
TEST(LostDisplay, EndsTheRunWithTheDisplayStatus) {
    if (!test::xvfb_installed()) GTEST_SKIP() << "Xvfb is not installed";
    test::game_folder game;
    game.add_resource(RES_LOGIC, 0, assemble_logic("return"));
    game.add_objects({{"key", 1}});
    test::temp_dir home;
    test::virtual_display display("640x480x24");
    ASSERT_TRUE(display.up());
    const std::string log = home.file("console.log");
    const test::korvel_process run =
        test::start_korvel({"--no-sound", "--log", log, game.path()}, home.str(),
                           {{"DISPLAY", display.name()}, {"SDL_RENDER_DRIVER", "software"}});
    const bool ready = test::comes_true([&] { return test::read_file(log).find("is ready") != std::string::npos; });
    display.stop();
    const test::run_result result = test::wait_korvel(run, std::chrono::seconds(10));
    ASSERT_TRUE(ready) << result.output;
    EXPECT_EQ(result.status, 127) << result.output;
    EXPECT_NE(result.output.find("korvel: the connection to the display was lost"), std::string::npos)
        << result.output;
}

// No X server on the display named: SDL would fall back to a driver that
// shows nothing, and the game would run unseen until killed. The run ends
// at once with the display status instead; the offscreen driver is only
// for whoever asks for it.
TEST(LostDisplay, NoServerEndsTheRunAtOnce) {
    test::game_folder game;
    game.add_resource(RES_LOGIC, 0, assemble_logic("return"));
    game.add_objects({{"key", 1}});
    test::temp_dir home;
    // libdbus keeps what it allocated when SDL's X11 start fails.
    const std::string suppressions = home.file("leaks.supp");
    home.write("leaks.supp", "leak:libdbus-1.so\n");
    const std::vector<std::pair<std::string, std::string>> no_server = {
        {"DISPLAY", ":97"}, {"WAYLAND_DISPLAY", "korvel-test-none"}, {"LSAN_OPTIONS", "suppressions=" + suppressions}};
    const test::run_result result =
        test::wait_korvel(test::start_korvel({"--no-sound", game.path()}, home.str(), no_server), std::chrono::seconds(10));
    EXPECT_EQ(result.status, 127) << result.output;
    EXPECT_NE(result.output.find("korvel: the display cannot be opened: no X server or Wayland compositor answers "
                                 "(DISPLAY=:97, WAYLAND_DISPLAY=korvel-test-none)"),
              std::string::npos)
        << result.output;

    auto asked = no_server;
    asked.emplace_back("SDL_VIDEODRIVER", "offscreen");
    const std::string log = home.file("console.log");
    const test::korvel_process offscreen = test::start_korvel({"--no-sound", "--log", log, game.path()}, home.str(), asked);
    const bool ready = test::comes_true([&] { return test::read_file(log).find("is ready") != std::string::npos; });
    test::kill_korvel(offscreen);
    EXPECT_TRUE(ready) << test::wait_korvel(offscreen).output;
}

}  // namespace
}  // namespace korvel
