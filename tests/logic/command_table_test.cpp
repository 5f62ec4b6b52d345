#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "input/keys.h"
#include "logic/command_table.h"
#include "logic/logic.h"
#include "logic_fixture.h"

namespace korvel {
namespace {

// A condition's name is no action: a logic naming one where an action goes
// is refused, as is a name no command has.
TEST_F(logic_test, FindActionSearchesActionsOnly) {
    int conditions = 0;
    for (int code = 0; code < TEST_COUNT; ++code) {
        const char* name = test_command(code).name;
        if (!*name) continue;
        ++conditions;
        EXPECT_EQ(find_action(name), -1) << name;
    }
    EXPECT_GT(conditions, 0);
    EXPECT_EQ(find_action("no.such.command"), -1);
    EXPECT_EQ(find_action(""), -1);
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

// A command as a game of that interpreter version stores it: its code, then
// the argument bytes that version reads. The executor steps over exactly
// those, so the assignment behind runs; one byte more or less and it would
// read an argument as a command.
struct versioned_command {
    int version;
    const char* name;
    const char* arguments;
};

class VersionedLogic : public logic_test, public ::testing::WithParamInterface<versioned_command> {};

TEST_P(VersionedLogic, RunsWithTheArgumentsOfItsVersion) {
    const versioned_command& c = GetParam();
    adjust_commands_for_version(c.version);
    install_logic(1, "byte " + std::to_string(find_action(c.name)) + " " + c.arguments + " assignn 30 7 return");
    driver->keys_at_ticks = {KEY_ESCAPE, KEY_ESCAPE};  // quit asks, and the answer is to go on
    EXPECT_EQ(run_logic(1), 1);
    EXPECT_EQ(get_var(30), 7) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Versions, VersionedLogic,
                         ::testing::Values(versioned_command{0x2089, "quit", ""},
                                           versioned_command{0x2089, "print.at", "1 2 3"},
                                           versioned_command{0x2089, "print.at.v", "1 2 3"},
                                           versioned_command{0x2272, "quit", "0"},
                                           versioned_command{0x2272, "print.at", "1 2 3"},
                                           versioned_command{0x2440, "print.at", "1 2 3 4"},
                                           versioned_command{0x2917, "print.at.v", "1 2 3 4"},
                                           versioned_command{0x2917, "hold.key", ""},
                                           versioned_command{0x3086, "hold.key", "0"},
                                           versioned_command{0x3149, "hold.key", ""}));

// A new game starts from the stored table, whatever version came before.
TEST_F(logic_test, ResettingTheTableUndoesAnyVersion) {
    std::vector<std::pair<int, int>> stored;
    for (int code = 0; code < ACTION_COUNT; ++code)
        stored.emplace_back(action_command(code).arg_count, action_command(code).var_mask);
    for (const int version : {0x2089, 0x2272, 0x3086, 0x3149}) {
        adjust_commands_for_version(version);
        reset_command_table();
        for (int code = 0; code < ACTION_COUNT; ++code)
            EXPECT_EQ(std::make_pair(int(action_command(code).arg_count), int(action_command(code).var_mask)),
                      stored[size_t(code)])
                << std::hex << version << " " << action_command(code).name;
    }
}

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
