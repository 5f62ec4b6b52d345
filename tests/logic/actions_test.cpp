/*
 * Runs short scripts as logic 1 and checks the variables, flags, game id and console text they
 * leave, then checks the table that maps action codes to handlers. The table-driven tests append
 * the return themselves, so their cases list only the commands. The cases count on variables and
 * flags being 0 at the start of a test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "logic/command_table.h"
#include "logic_fixture.h"

namespace korvel {
namespace {

// A script without its return, the variable to look at and the byte it should hold. The variable
// need not be named in the script: the indirect cases write to variable 3.
struct variable_case {
    const char* script;
    int var;
    int expected;
};

class VariableAction : public logic_test, public ::testing::WithParamInterface<variable_case> {};

TEST_P(VariableAction, StoresTheByte) {
    EXPECT_EQ(run_script(1, std::string(GetParam().script) + " return"), 1);
    EXPECT_EQ(get_var(GetParam().var), GetParam().expected) << GetParam().script;
}

// Increment and decrement stop at 255 and 0, while the other arithmetic wraps modulo 256: 200 +
// 100 = 300 stores 44, 0 - 1 stores 255 and 20 * 13 = 260 stores 4. Division drops the remainder,
// and a divisor of 0 leaves the variable as it was. lindirect writes to the variable whose number
// is in its first argument; rindirect reads through its second.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, VariableAction,
    ::testing::Values(variable_case{"assignn 30 255 increment 30", 30, 255},
                      variable_case{"assignn 30 7 increment 30", 30, 8},
                      variable_case{"decrement 30", 30, 0},
                      variable_case{"assignn 30 7 decrement 30", 30, 6},
                      variable_case{"assignn 30 255 addn 30 1", 30, 0},
                      variable_case{"subn 30 1", 30, 255},
                      variable_case{"assignn 30 200 assignn 31 100 addv 30 31", 30, 44},
                      variable_case{"assignn 31 1 subv 30 31", 30, 255},
                      variable_case{"assignn 31 9 assignv 30 31", 30, 9},
                      variable_case{"assignn 30 16 mul.n 30 16", 30, 0},
                      variable_case{"assignn 30 20 mul.n 30 13", 30, 4},
                      variable_case{"assignn 30 20 assignn 31 13 mul.v 30 31", 30, 4},
                      variable_case{"assignn 30 7 div.n 30 2", 30, 3},
                      variable_case{"assignn 30 7 div.n 30 0", 30, 7},
                      variable_case{"assignn 30 7 assignn 31 2 div.v 30 31", 30, 3},
                      variable_case{"assignn 30 7 div.v 30 31", 30, 7},
                      variable_case{"random 9 9 30", 30, 9},
                      variable_case{"assignn 30 3 lindirectn 30 77", 3, 77},
                      variable_case{"assignn 30 3 assignn 31 66 lindirectv 30 31", 3, 66},
                      variable_case{"assignn 31 40 assignn 40 55 rindirect 30 31", 30, 55}));

// Both ends of the range may come up, so the bounds are checked inclusively. The logic is
// installed once and run repeatedly to get many draws.
TEST_F(logic_test, RandomStaysInsideItsRange) {
    install_logic(1, "random 10 12 30 return");
    for (int i = 0; i < 50; ++i) {
        run_logic(1);
        EXPECT_GE(get_var(30), 10);
        EXPECT_LE(get_var(30), 12);
    }
}

struct flag_case {
    const char* script;
    int flag;
    int expected;
};

class FlagAction : public logic_test, public ::testing::WithParamInterface<flag_case> {};

// Variable 30 holds 200 for the commands ending in .v, which take the flag number from a variable;
// the plain ones name flag 9 themselves.
TEST_P(FlagAction, ChangesTheFlag) {
    set_var(30, 200);
    EXPECT_EQ(run_script(1, std::string(GetParam().script) + " return"), 1);
    EXPECT_EQ(get_flag(GetParam().flag), GetParam().expected) << GetParam().script;
}

INSTANTIATE_TEST_SUITE_P(Flags, FlagAction,
                         ::testing::Values(flag_case{"set 9", 9, 1}, flag_case{"set 9 reset 9", 9, 0},
                                           flag_case{"toggle 9", 9, 1}, flag_case{"set 9 toggle 9", 9, 0},
                                           flag_case{"set.v 30", 200, 1}, flag_case{"set.v 30 reset.v 30", 200, 0},
                                           flag_case{"toggle.v 30", 200, 1},
                                           flag_case{"toggle.v 30 toggle.v 30", 200, 0}));

struct game_id_case {
    const char* script;
    const char* game_id;
};

class GameId : public logic_test, public ::testing::WithParamInterface<game_id_case> {};

// An old id is put in first, so that message 0 and the absent message 3 are seen to empty it
// rather than leave it alone. Longer names are cut to eight characters: LONGERNAMES becomes
// LONGERNA.
TEST_P(GameId, ComesFromTheMessage) {
    std::strcpy(state.game_id, "OLD");
    run_script(1, std::string(GetParam().script) + " return message 1 \"SQ2\" message 2 \"LONGERNAMES\"");
    EXPECT_STREQ(state.game_id, GetParam().game_id);
    EXPECT_TRUE(console_has("Game ID: \"" + std::string(GetParam().game_id) + "\"\n"));
}

INSTANTIATE_TEST_SUITE_P(Messages, GameId,
                         ::testing::Values(game_id_case{"set.game.id 1", "SQ2"},
                                           game_id_case{"set.game.id 2", "LONGERNA"},
                                           game_id_case{"set.game.id 0", ""},
                                           game_id_case{"set.game.id 3", ""}));

// The logging and tracing commands print nothing here, but their arguments must still be stepped
// over, or the logic would not reach its return.
TEST_F(logic_test, BookkeepingActionsOnlyPrintWhatTheySay) {
    EXPECT_EQ(run_script(1, "script.size 40 log 1 trace.on trace.info 1 2 3 return"), 1);
    EXPECT_EQ(console_history(), "script.size(40)\n");
}

TEST_F(logic_test, EveryActionHasAHandler) {
    EXPECT_EQ(action_handler_for(0), nullptr);  // return is the executor's
    for (int code = 1; code < ACTION_COUNT; ++code)
        EXPECT_NE(action_handler_for(code), nullptr) << action_command(code).name;
    // Valid codes end at ACTION_COUNT - 1, so the count itself must already give null instead of
    // reading past the table.
    EXPECT_EQ(action_handler_for(ACTION_COUNT), nullptr);
}

// A handler reads only as many bytes as it needs, so one block serves both calls: assignn uses 30
// and 9, increment just the 30. A code without an action is reported and nothing is run.
TEST_F(logic_test, CallActionRunsTheHandlerWithTheBlock) {
    const uint8_t args[MAX_ARGS] = {30, 9};
    call_action(find_action("assignn"), args);
    EXPECT_EQ(get_var(30), 9);
    call_action(256 + find_action("increment"), args);  // the code is taken modulo 256
    EXPECT_EQ(get_var(30), 10);
    call_action(200, args);
    EXPECT_TRUE(console_has("call_action: no action 200"));
}

}  // namespace
}  // namespace korvel
