#include <gtest/gtest.h>

#include "console/console.h"
#include "core/anim_object.h"
#include "core/game_state.h"
#include "core/pointer.h"
#include "driver/cycle.h"
#include "driver/program.h"
#include "graphics/screen.h"
#include "input/keyboard.h"
#include "input/keys.h"
#include "logic/logic_fixture.h"
#include "support/game_console.h"
#include "ui/poll_step.h"

namespace korvel {
namespace {

// Whether the condition holds, as an IF in a script sees it.
bool holds(const std::string& condition) {
    run_script(8, "if " + condition + " { assignn 250 1 } else { assignn 250 0 }\nreturn");
    return get_var(250) == 1;
}

class Controllers : public logic_test {
protected:
    void SetUp() override {
        logic_test::SetUp();
        test::start_console_closed();
        state.input_mode = input_normal;
        set_var(24, 38);  // the longest input line, as a run starts with
    }
    // set.key as a script runs it.
    void bind(int ascii, int scan, int controller) {
        run_script(9, "set.key " + std::to_string(ascii) + " " + std::to_string(scan) + " " +
                          std::to_string(controller) + "\nreturn");
    }
};

TEST_F(Controllers, F1BoundToControllerFiveFiresItAndSkipsTheInputLine) {
    bind(0, 0x3B, 5);
    driver->keys = {KEY_F1};
    poll_step();
    EXPECT_EQ(state.key_map_scan[5].fired, 1);
    EXPECT_TRUE(console_has("event SC:5 occurred\n"));
    EXPECT_TRUE(holds("controller 5"));
    run_cycle();  // the cycle clears it again
    EXPECT_FALSE(holds("controller 5"));
}

TEST_F(Controllers, BoundLetterNeverReachesTheInputLine) {
    bind('c', 0, 12);
    driver->keys = {'c', 'd'};
    poll_step();
    poll_step();
    EXPECT_EQ(state.key_map_ascii[12].fired, 1);
    EXPECT_TRUE(console_has("event AC:12 occurred\n"));
    EXPECT_STREQ(state.input_text, "d");
}

TEST_F(Controllers, LowestNumberedControllerWins) {
    bind('x', 0, 40);
    bind('x', 0, 7);
    EXPECT_EQ(handle_key_event('x'), 1);
    EXPECT_EQ(state.key_map_ascii[7].fired, 1);
    EXPECT_EQ(state.key_map_ascii[40].fired, 0);
}

TEST_F(Controllers, PointerButtonsNeverMatchAController) {
    bind(0x01, 0, 3);   // the low byte of the left button
    bind(0, 0xF1, 4);   // its high byte
    state.player_control = 0;
    set_pointer(pointer().x, 100);
    EXPECT_EQ(handle_key_event(KEY_MOUSE_LEFT), 0);
    EXPECT_EQ(state.key_map_ascii[3].fired, 0);
    EXPECT_EQ(state.key_map_scan[4].fired, 0);
}

TEST_F(Controllers, ClickOnTheTopRowOpensTheMenuOnlyWhenItIsEnabled) {
    state.play_area_row = 1;  // the play area below the menu bar, as the games configure it
    set_pointer(pointer().x, 5);
    set_flag(14, 1);
    EXPECT_EQ(handle_key_event(KEY_MOUSE_LEFT), 1);
    EXPECT_EQ(state.input_mode, input_menu);

    state.input_mode = input_normal;
    set_flag(14, 0);
    state.player_control = 1;
    EXPECT_EQ(handle_key_event(KEY_MOUSE_LEFT), 1);  // ego walks instead
    EXPECT_EQ(state.input_mode, input_normal);
    EXPECT_TRUE(state.anim_objects[0].flags & OBJ_MOUSE_TARGET);
    EXPECT_EQ(state.anim_objects[0].target_y, 231);
}

struct mouse_walk_case {
    int play_area_row;
    int mouse_y;
    int target_row;  // ego's target_y: the play-area row, 231 off the play area
};

class MouseWalk : public Controllers, public ::testing::WithParamInterface<mouse_walk_case> {};

// A click sends ego to the row under the pointer, counted from wherever
// configure.screen put the play area.
TEST_P(MouseWalk, TargetRowIsCountedFromThePlayAreaTop) {
    const mouse_walk_case c = GetParam();
    state.play_area_row = c.play_area_row;
    state.player_control = 1;
    set_pointer(100, c.mouse_y);
    EXPECT_EQ(handle_key_event(KEY_MOUSE_LEFT), 1);
    EXPECT_TRUE(state.anim_objects[0].flags & OBJ_MOUSE_TARGET);
    EXPECT_EQ(state.anim_objects[0].target_x, 50);
    EXPECT_EQ(state.anim_objects[0].target_y, c.target_row);
}

INSTANTIATE_TEST_SUITE_P(Rows, MouseWalk,
                         ::testing::Values(mouse_walk_case{1, 7, 231}, mouse_walk_case{1, 8, 0},
                                           mouse_walk_case{1, 175, 167}, mouse_walk_case{1, 176, 231},
                                           mouse_walk_case{0, 0, 0}, mouse_walk_case{0, 167, 167},
                                           mouse_walk_case{0, 168, 231}, mouse_walk_case{3, 23, 231},
                                           mouse_walk_case{3, 24, 0}, mouse_walk_case{3, 191, 167},
                                           mouse_walk_case{3, 199, 231}));

}  // namespace
}  // namespace korvel
