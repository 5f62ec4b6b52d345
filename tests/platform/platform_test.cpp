/*
 * Checks that init_platform turns the launch options into an installed driver: the headless
 * display or the window of the system built for, and none at all when the key script is wrong.
 */
#include <gtest/gtest.h>

#include "core/options.h"
#include "core/platform_driver.h"
#include "core/status.h"
#include "platform/headless/headless_display.h"
#include "platform/platform.h"
#ifdef _WIN32
#include "platform/win32/win32_display.h"
#else
#include "platform/sdl/sdl_display.h"
#endif
#include "support/fresh_start.h"

namespace korvel {
namespace {

#ifdef _WIN32
using window_display = win32_display;
#else
using window_display = sdl_display;
#endif

class Platform : public testing::Test {
protected:
    void SetUp() override { start_fresh(); }
    void TearDown() override { start_fresh(); }
};

TEST_F(Platform, InstallsTheDriverTheLaunchAsksFor) {
    launch.headless = true;
    launch.inline_keys = "key Enter";
    ASSERT_EQ(init_platform(), STATUS_OK);
    EXPECT_NE(dynamic_cast<headless_display*>(&platform()), nullptr);
    // There is no reset in between: a second start replaces the driver already installed.
    launch.headless = false;
    ASSERT_EQ(init_platform(), STATUS_OK);
    EXPECT_NE(dynamic_cast<window_display*>(&platform()), nullptr);
}

TEST_F(Platform, ABadScriptStopsTheStartWithStatusThree) {
    launch.headless = true;
    launch.inline_keys = "key Enter;fly";
    EXPECT_EQ(init_platform(), STATUS_NO_GAME);
    // The valid first command does not help; the unknown one, fly, is found before a driver is
    // installed.
    EXPECT_FALSE(platform_installed());
}

}  // namespace
}  // namespace korvel
