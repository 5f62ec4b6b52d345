/*
 * Runs shake_screen against a recording driver and checks the images it put on the screen. SetUp
 * starts from a fresh state and then installs the driver, whose shown list the tests read after
 * the shake.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/game_state.h"
#include "core/screen_size.h"
#include "graphics/screen.h"
#include "support/fresh_start.h"
#include "support/pixels.h"
#include "support/recording_driver.h"
#include "ui/screen_shake.h"

namespace korvel {
namespace {

using test::frame_pixel;
using test::pixel_at;

class ScreenShake : public ::testing::Test {
protected:
    void SetUp() override {
        start_fresh();
        state.listed_version = -1;  // the shake's polls show no warning box
        driver = &install_recording_driver();
    }
    void TearDown() override { start_fresh(); }

    recording_driver* driver = nullptr;
};

TEST_F(ScreenShake, ShakeShowsTheMovedImageTwiceAndEndsStill) {
    std::fill(frame_buffer().begin(), frame_buffer().end(), uint8_t(9));
    // One pixel of another colour marks the corner, so the test can tell where the image went.
    frame_pixel(0, 0) = 12;
    const auto still = frame_buffer();
    shake_screen(1);
    ASSERT_EQ(driver->shown.size(), 4u);
    for (size_t i = 0; i < driver->shown.size(); ++i) {
        const recording_driver::image& shown = driver->shown[i].back;
        if (i % 2 == 1) {
            EXPECT_EQ(shown, still) << "image " << i;
            continue;
        }
        // The moved image sits 3 pixels right and down: row 2 and column 2 are blank, and the
        // marked pixel from (0, 0) turns up at (3, 3).
        for (int k = 0; k < FRAME_WIDTH; ++k) EXPECT_EQ(pixel_at(shown, k, 2), 0);
        for (int k = 0; k < FRAME_HEIGHT; ++k) EXPECT_EQ(pixel_at(shown, 2, k), 0);
        EXPECT_EQ(pixel_at(shown, 3, 3), 12) << "image " << i;
        EXPECT_EQ(pixel_at(shown, 319, 199), 9);
    }
    EXPECT_EQ(frame_buffer(), still);
}

TEST_F(ScreenShake, ShakeOfZeroShowsNothing) {
    shake_screen(0);
    EXPECT_EQ(driver->rows_written, 0);
    EXPECT_TRUE(driver->shown.empty());
}

}  // namespace
}  // namespace korvel
