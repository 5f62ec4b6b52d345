// Decodes every view of the real games beside the project and draws every
// cel of every loop into a cleared play area.
#include <gtest/gtest.h>

#include <filesystem>

#include "console/console.h"
#include "core/game_state.h"
#include "core/options.h"
#include "core/screen_size.h"
#include "core/status.h"
#include "graphics/view.h"
#include "objects/sprites.h"
#include "resources/resource_loader.h"
#include "support/fresh_start.h"

namespace korvel {
namespace {

class RealGameViews : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        start_fresh();
        const std::string folder = std::string(KORVEL_SHARED_GAMES) + "/" + GetParam();
        // GTEST_SKIP returns from SetUp and gtest then leaves out the test body, so a missing game
        // folder counts as skipped and not as failed.
        if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "the real games are not at " << folder;
        state.game_dir = folder;
        ASSERT_EQ(v2_loader().init(), STATUS_OK);
        options.hires_mode = 1;
    }
};

int opaque_pixels(const view_cel& cel) {
    int count = 0;
    for (uint8_t pixel : cel.pixels) count += pixel != cel.transparent_colour;
    return count;
}

// Counts the bytes that no longer hold 0x4F, the value the test fills the buffer with before each
// draw. Both places must use the same value, and a drawn byte equal to it would go uncounted.
int changed_bytes(const std::array<uint8_t, GAME_WIDTH * GAME_HEIGHT>& buffer) {
    int count = 0;
    for (uint8_t byte : buffer) count += byte != 0x4F;
    return count;
}

// Each cel fits the play area at the top left, so every opaque pixel lands.
TEST_P(RealGameViews, EveryCelDecodesAndDraws) {
    int views = 0, cels = 0;
    for (int n = 0; n < 256; ++n) {
        if (state.dir_view[size_t(n)].vol_offset == NO_RESOURCE_OFFSET) continue;
        ASSERT_EQ(v2_loader().load(RES_VIEW, n), STATUS_OK) << "view " << n;
        const agi_view& view = state.views[size_t(n)];
        ++views;
        for (int l = 0; l < view.loop_count; ++l) {
            const view_loop& loop = view.loops[size_t(l)];
            ASSERT_EQ(loop.cels.size(), size_t(loop.cel_count));
            for (const view_cel& cel : loop.cels) {
                ASSERT_EQ(cel.pixels.size(), size_t(cel.cel_width) * cel.cel_height);
                ASSERT_LE(cel.cel_width, GAME_WIDTH) << "view " << n;
                // Refilled for every cel, so the count below belongs to this cel alone and not to
                // the ones drawn before it.
                state.pic_buffer.fill(0x4F);
                state.hires_buffer.fill(0x4F);
                const int opaque = opaque_pixels(cel);
                // draw_cel is expected to return true just when the cel has no opaque pixel: a cel
                // with 6 of them must return false and change 6 bytes.
                EXPECT_EQ(draw_cel(0, 0, 15, &cel), opaque == 0) << "view " << n << " loop " << l;
                EXPECT_EQ(changed_bytes(state.pic_buffer), opaque) << "view " << n << " loop " << l;
                ++cels;
            }
        }
        v2_loader().unload(RES_VIEW, n);
    }
    EXPECT_GT(views, 0);
    EXPECT_GT(cels, views);
    // Decoder faults reach the console as lines starting with "view " and the number, so finding
    // that text means some view decoded badly.
    EXPECT_EQ(console_history().find("view "), std::string::npos) << console_history();
}

// The folder name doubles as the test name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Games, RealGameViews, ::testing::Values("demoquest", "ltec", "buddhies", "origin", "rita"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace korvel
