#include <gtest/gtest.h>

#include "input/keys.h"
#include "logic/command_table.h"
#include "logic_fixture.h"

namespace korvel {
namespace {

TEST_F(logic_test, FindActionSearchesActionsOnly) {
    EXPECT_EQ(find_action("get.posn"), 39);
    EXPECT_EQ(find_action("return"), 0);
    EXPECT_EQ(find_action("adj.ego.move.to.xy"), 182);
    EXPECT_EQ(find_action("said"), -1);
    EXPECT_EQ(find_action("equaln"), -1);
    EXPECT_EQ(find_action("no.such.command"), -1);
}

TEST_F(logic_test, EveryActionNameLeadsBackToItsCode) {
    for (int code = 0; code < ACTION_COUNT; ++code) EXPECT_EQ(find_action(action_command(code).name), code);
}

TEST_F(logic_test, CodesOutsideTheTablesReadAsEmptyRows) {
    for (const agi_command* row : {&action_command(183), &test_command(19), &special_command(0xFB)}) {
        EXPECT_STREQ(row->name, "");
        EXPECT_EQ(row->arg_count, 0);
    }
    EXPECT_STREQ(special_command(0xFD).name, "NOT");
}

struct version_case {
    int version;
    int quit, print_at, print_at_v, hold_key;
};

class VersionCounts : public logic_test, public ::testing::WithParamInterface<version_case> {};

TEST_P(VersionCounts, AdjustOnlyTheirCommandsAndResetRestores) {
    const version_case& c = GetParam();
    adjust_commands_for_version(c.version);
    EXPECT_EQ(action_command(find_action("quit")).arg_count, c.quit);
    EXPECT_EQ(action_command(find_action("print.at")).arg_count, c.print_at);
    EXPECT_EQ(action_command(find_action("print.at.v")).arg_count, c.print_at_v);
    EXPECT_EQ(action_command(find_action("hold.key")).arg_count, c.hold_key);
    EXPECT_EQ(action_command(find_action("print.at.v")).var_mask, 0x80);
    reset_command_table();
    EXPECT_EQ(action_command(find_action("quit")).arg_count, 1);
    EXPECT_EQ(action_command(find_action("print.at")).arg_count, 4);
}

INSTANTIATE_TEST_SUITE_P(Versions, VersionCounts,
                         ::testing::Values(version_case{0x2089, 0, 3, 3, 0}, version_case{0x2272, 1, 3, 3, 0},
                                           version_case{0x2440, 1, 4, 4, 0}, version_case{0x2917, 1, 4, 4, 0},
                                           version_case{0x2936, 1, 4, 4, 0}, version_case{0x3086, 1, 4, 4, 1},
                                           version_case{0x3149, 1, 4, 4, 0}));

// In a 2.089 game quit has no argument byte and print.at three: the
// executor steps over exactly those, and the statement behind still runs.
TEST_F(logic_test, ExecutorStepsOverVersionAdjustedArguments) {
    adjust_commands_for_version(0x2089);
    install_logic(1, "print.at 1 2 3 assignn 30 7 quit assignn 31 8 return");
    driver->keys_at_ticks = {KEY_ESCAPE};  // quit asks, and the answer is to go on
    ASSERT_EQ(code_view(state.logics[1]).size(), 2u + 4 + 3 + 1 + 3 + 1);
    EXPECT_EQ(run_logic(1), 1);
    EXPECT_EQ(get_var(30), 7);
    EXPECT_EQ(get_var(31), 8);
}

}  // namespace
}  // namespace korvel
