/*
 * Runs short scripts with the debugger switched on and compares the console with the expected
 * trace. The debugger's fields are set before the run, since they decide whether a line is
 * written, in which form, and how many instructions are still traced.
 */
#include <gtest/gtest.h>

#include "logic_fixture.h"

namespace korvel {
namespace {

TEST_F(logic_test, StepsTraceEachInstructionBeforeItRuns) {
    // The trace must show 42, the value before assignn stores 5. That proves the line is written
    // first. Assignn takes three bytes, so the return follows at offset 5.
    set_var(11, 42);
    debugger().debug_mode = true;
    debugger().debug_steps = 2;
    EXPECT_EQ(run_script(3, "assignn 11 5 return"), 1);
    EXPECT_EQ(console_history(), "003:0002 assignn v11[42],5\n003:0005 return \n");
    EXPECT_EQ(debugger().debug_steps, 0);
    EXPECT_EQ(get_var(11), 5);
}

// A true list is traced up to its closing byte; a false one stops at the
// test that decided it.
TEST_F(logic_test, ConditionTraceShowsElementsAndOutcome) {
    debugger().debug_mode = true;
    // Four steps cover the if and the return of both runs; the tests inside a condition use up
    // none.
    debugger().debug_steps = 4;
    install_logic(3, "if isset 5 { } return");
    set_flag(5, 1);
    EXPECT_EQ(run_logic(3), 1);
    set_flag(5, 0);
    EXPECT_EQ(run_logic(3), 1);
    EXPECT_EQ(console_history(),
              "003:0002 IF \n"
              "003:0003 isset 5\n"
              "003:0005 IF \n"
              "         =TRUE\n"
              "003:0008 return \n"
              "003:0002 IF \n"
              "003:0003 isset 5\n"
              "         =FALSE\n"
              "003:0008 return \n");
}

// The step left over shows that logic 0 did not consume it.
TEST_F(logic_test, LogicZeroRunsUntracedAndUncountedWhenAsked) {
    debugger().debug_mode = true;
    debugger().debug_steps = 1;
    debugger().trace_logic0 = false;
    EXPECT_EQ(run_script(0, "if isset 5 { } assignn 30 1 return"), 1);
    EXPECT_EQ(console_history(), "");
    EXPECT_EQ(debugger().debug_steps, 1);
}

TEST_F(logic_test, OpcodeDumpShowsNineBytesEvenAtTheEnd) {
    debugger().debug_mode = true;
    debugger().debug_steps = 1;
    debugger().show_opcodes = true;
    EXPECT_EQ(run_script(3, "return"), 1);
    // The return byte, then the empty message section and the padding.
    EXPECT_EQ(console_history(), "003:0002 00 00 02 00 00 00 00 00 00\n         return \n");
}

TEST_F(logic_test, TraceMarksVariablesByTheMask) {
    set_var(1, 11);
    set_var(2, 22);
    set_var(3, 33);
    debugger().debug_mode = true;
    debugger().debug_steps = 2;
    // Only the three middle arguments are variable numbers and show their values; 4 and 9 stay
    // plain.
    run_script(3, "move.obj.v 4 1 2 3 9 return");
    EXPECT_TRUE(console_has("003:0002 move.obj.v 4,v1[11],v2[22],v3[33],9\n"));
}

TEST_F(logic_test, CodeWithoutARowIsTracedByNumber) {
    debugger().debug_mode = true;
    debugger().debug_steps = 1;
    EXPECT_EQ(run_script(3, "byte 183"), 0);
    EXPECT_TRUE(console_has("003:0002 (code 183)\n"));
}

}  // namespace
}  // namespace korvel
