#include <gtest/gtest.h>

#include "driver/game_state.h"

namespace korvel {
namespace {

TEST(GameState, FlagBitsLieInTheirBytes) {
    reset_game_state();
    set_flag(8, 1);
    set_flag(255, 1);
    EXPECT_EQ(state.flags[1], 0x01);
    EXPECT_EQ(state.flags[31], 0x80);
    toggle_flag(8);
    EXPECT_EQ(get_flag(8), 0);
    EXPECT_EQ(get_flag(255), 1);
}

}  // namespace
}  // namespace korvel
