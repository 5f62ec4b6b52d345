// Every picture of the shared games, drawn at both resolutions, and the
// render tool on the command line.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "core/game_state.h"
#include "core/resource_records.h"
#include "core/status.h"
#include "driver/program.h"
#include "driver/render_tool.h"
#include "resources/resource_access.h"
#include "support/fresh_start.h"
#include "support/run_korvel.h"

namespace korvel {
namespace {

class RealGamePictures : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        start_fresh();
        folder_ = test::shared_game(GetParam());
        if (folder_.empty()) GTEST_SKIP() << "../shared/games/" << GetParam() << " is not there";
        ASSERT_EQ(detect_game(&folder_), STATUS_OK);
        ASSERT_EQ(current_loader()->init(), STATUS_OK);
    }
    std::string folder_;
};

// The share of game pixels whose hi-res pair shows the same colour on both
// halves as pic_buffer does.
double agreement() {
    int same = 0;
    for (size_t i = 0; i < state.pic_buffer.size(); ++i) {
        const int colour = state.pic_buffer[i] & 15;
        same += (state.hires_buffer[2 * i] & 15) == colour && (state.hires_buffer[2 * i + 1] & 15) == colour;
    }
    return double(same) / double(state.pic_buffer.size());
}

TEST_P(RealGamePictures, EveryPictureDrawsQuietlyAtBothResolutions) {
    int drawn = 0;
    for (int n = 0; n < 256; ++n) {
        if (state.dir_pic[size_t(n)].vol_offset == NO_RESOURCE_OFFSET) continue;
        ASSERT_EQ(render_picture(n), STATUS_OK) << "picture " << n;
        ++drawn;
        // Thin hi-res lines and finer splatter differ from the doubled
        // pixels; a wrong doubling or a broken hi-res fill differs far more.
        EXPECT_GT(agreement(), 0.75) << "picture " << n;
    }
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(console_history().find("Error"), std::string::npos) << console_history();
}

INSTANTIATE_TEST_SUITE_P(SharedGames, RealGamePictures,
                         ::testing::Values("demoquest", "ltec", "buddhies", "origin", "rita"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace korvel
