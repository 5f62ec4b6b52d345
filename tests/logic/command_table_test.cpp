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

// What each argument is, read against the commands' meanings: the kinds a
// script's arguments are checked and explained with.
struct kinds_case {
    bool test;  // a test, not an action
    const char* name;
    std::vector<arg_kind> kinds;
};

TEST_F(logic_test, RowsSayWhatEachArgumentIs) {
    using enum arg_kind;
    const kinds_case cases[] = {
        {false, "assignn", {variable, number}},
        {false, "set", {flag}},
        {false, "move.obj.v", {object, variable, variable, variable, flag}},
        {false, "follow.ego", {object, number, flag}},
        {false, "put", {item, variable}},
        {false, "get.string", {string, message, number, number, number}},
        {false, "get.num", {message, variable}},
        {false, "set.key", {number, number, controller}},
        {false, "set.menu.item", {message, controller}},
        {false, "display.v", {variable, variable, variable}},
        {false, "show.pic", {}},
        {true, "obj.in.room", {item, variable}},
        {true, "compare.strings", {string, string}},
        {true, "center.posn", {object, number, number, number, number}},
        {true, "controller", {controller}},
    };
    for (const kinds_case& c : cases) {
        SCOPED_TRACE(c.name);
        int code = find_action(c.name);
        if (c.test)
            for (code = 1; code < TEST_COUNT && std::string(test_command(code).name) != c.name;) ++code;
        const agi_command& row = c.test ? test_command(code) : action_command(code);
        ASSERT_STREQ(row.name, c.name);
        ASSERT_EQ(row.arg_count, c.kinds.size());
        for (size_t i = 0; i < c.kinds.size(); ++i) EXPECT_EQ(argument_kind(row, int(i)), c.kinds[i]) << i;
    }
    // said's words follow their own count byte.
    EXPECT_EQ(test_command(TEST_SAID).arg_count, 0);
    EXPECT_EQ(argument_kind(test_command(TEST_SAID), 0), arg_kind::word_list);
}

// The trace shows an argument as a variable exactly when its kind is one,
// but for three commands whose variables it has always printed as numbers.
TEST_F(logic_test, TheTraceMaskFollowsTheKinds) {
    const auto kinds_mask = [](const agi_command& row) {
        unsigned mask = 0;
        for (int i = 0; i < row.arg_count; ++i)
            if (argument_kind(row, i) == arg_kind::variable) mask |= 0x80u >> i;
        return mask;
    };
    for (int code = 0; code < TEST_COUNT; ++code)
        EXPECT_EQ(test_command(code).var_mask, kinds_mask(test_command(code))) << test_command(code).name;
    const std::vector<std::pair<std::string, unsigned>> plain = {{"put", 0x40}, {"put.v", 0x80}, {"mouse.posn", 0xC0}};
    for (int code = 0; code < ACTION_COUNT; ++code) {
        const agi_command& row = action_command(code);
        unsigned shown_plain = 0;
        for (const auto& [name, bits] : plain)
            if (name == row.name) shown_plain = bits;
        EXPECT_EQ(row.var_mask, kinds_mask(row) & ~shown_plain) << row.name;
    }
}

TEST_F(logic_test, EveryTestHasAHandler) {
    EXPECT_EQ(test_handler_for(0), nullptr);  // code 0 is no test
    for (int code = 1; code < TEST_COUNT; ++code) EXPECT_NE(test_handler_for(code), nullptr) << test_command(code).name;
    EXPECT_EQ(test_handler_for(TEST_COUNT), nullptr);
}

// An argument a version adds is a number; the stored kinds stay.
TEST_F(logic_test, VersionAddedArgumentsAreNumbers) {
    const agi_command& hold_key = action_command(find_action("hold.key"));
    adjust_commands_for_version(0x3086);
    ASSERT_EQ(hold_key.arg_count, 1);
    EXPECT_EQ(argument_kind(hold_key, 0), arg_kind::number);
    adjust_commands_for_version(0x2089);
    const agi_command& print_at_v = action_command(find_action("print.at.v"));
    ASSERT_EQ(print_at_v.arg_count, 3);
    EXPECT_EQ(argument_kind(print_at_v, 0), arg_kind::variable);
    EXPECT_EQ(print_at_v.var_mask, 0x80);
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
