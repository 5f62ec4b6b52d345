/*
 * Runs assembled scripts through the executor and checks what it returns, which variables were
 * written and what the console says. By habit variable 30 shows that the code before the point of
 * interest ran, and variable 31 whether the code behind it did. A run gives 1 when it reaches a
 * return and 0 when it ends in another way. The last groups replace the fixture's driver with
 * small ones that count waits or event polls; this has to happen after the fixture's set-up, which
 * installs its own.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/context.h"
#include "core/platform_driver.h"
#include "logic_fixture.h"
#include "support/fresh_start.h"

namespace korvel {
namespace {

// A displacement counts from the byte behind its own two bytes, so zero lands on the assignment.
TEST_F(logic_test, JumpOfZeroGoesOnBehindTheDisplacement) {
    EXPECT_EQ(run_script(1, "byte 0xFE 0 0 assignn 30 1 return"), 1);
    EXPECT_EQ(get_var(30), 1);
}

// The tenth round leaves 10 in variable 30; 10 is not less than 10, so the block with the jump is
// skipped.
TEST_F(logic_test, JumpBackwardsLoops) {
    EXPECT_EQ(run_script(1, "label top increment 30 if lessn 30 10 { goto top } return"), 1);
    EXPECT_EQ(get_var(30), 10);
}

TEST_F(logic_test, ReturnEndsTheRunAtOnce) {
    EXPECT_EQ(run_script(1, "assignn 30 1 return assignn 30 2 return"), 1);
    EXPECT_EQ(get_var(30), 1);
    // The code begins at offset 2: assignn fills 2 to 4 and return is byte 5.
    EXPECT_EQ(state.logics[1].ip, 6);  // behind the return byte
}

// Running off the end undoes nothing: the assignment stays, and only the result tells this from a
// return.
TEST_F(logic_test, EndOfCodeWithoutReturnGivesZero) {
    EXPECT_EQ(run_script(1, "assignn 30 1"), 0);
    EXPECT_EQ(get_var(30), 1);
}

TEST_F(logic_test, ScanStartAtTheEndRunsNothing) {
    install_logic(1, "assignn 30 1");
    // Must follow install_logic, which replaces the whole entry, scan start included.
    state.logics[1].scan_start = state.logics[1].code_end;
    EXPECT_EQ(run_logic(1), 0);
    EXPECT_EQ(get_var(30), 0);
}

TEST_F(logic_test, QuitRequestStopsBeforeTheFirstInstruction) {
    state.quit_request = 1;
    EXPECT_EQ(run_script(1, "assignn 30 1 return"), 0);
    EXPECT_EQ(get_var(30), 0);
}

// Logic 1 is installed first, so the call finds it in place. Afterwards the caller must be the
// current logic again, or its remaining commands would be read from the wrong code.
TEST_F(logic_test, CallResumesTheCallerBehindTheArgument) {
    install_logic(1, "assignn 30 1 return");
    EXPECT_EQ(run_script(0, "call 1 assignn 31 1 return"), 1);
    EXPECT_EQ(get_var(30), 1);
    EXPECT_EQ(get_var(31), 1);
    EXPECT_EQ(state.current_logic, 0);
    EXPECT_EQ(&running_logic(), &state.logics[0]);
}

TEST_F(logic_test, CallVTakesTheLogicFromAVariable) {
    install_logic(7, "assignn 30 1 return");
    // The argument byte 40 names the variable, and its value 7 is the logic to run.
    set_var(40, 7);
    EXPECT_EQ(run_script(0, "call.v 40 assignn 31 1 return"), 1);
    EXPECT_EQ(get_var(30), 1);
    EXPECT_EQ(get_var(31), 1);
}

// The nested run starts at the scan start; the outer one then goes on
// behind its call.
TEST_F(logic_test, LogicCanCallItself) {
    // The outer run makes variable 30 1 and calls; the nested one makes it 2, skips the block and
    // raises 31 to 1; the outer one then raises 31 to 2. Both levels use the same entry of
    // state.logics, so the outer position has to be put back after the call.
    EXPECT_EQ(run_script(1, "increment 30 if equaln 30 1 { call 1 } increment 31 return"), 1);
    EXPECT_EQ(get_var(30), 2);
    EXPECT_EQ(get_var(31), 2);
}

// Unlike a quit request, a pending room is looked at behind an instruction, not before the first
// one. That is why variable 30 reaches 1 and not 0.
TEST_F(logic_test, PendingNewRoomEndsEveryLevel) {
    install_logic(1, "increment 30 increment 30 return");
    install_logic(0, "call 1 increment 31 return");
    state.new_room_pending = 1;
    EXPECT_EQ(run_logic(0), 0);
    EXPECT_EQ(get_var(30), 1);  // the called logic stopped after one instruction
    EXPECT_EQ(get_var(31), 0);  // and so did its caller, right behind the call
}

TEST_F(logic_test, RunawayRecursionStopsTheInnermostCall) {
    // Only the call at the limit is refused. Each level above it goes on with its own increment of
    // 31 and returns normally, so the outermost run still gives 1. Variables stop at 255 instead
    // of wrapping to 0.
    EXPECT_EQ(run_script(1, "increment 30 call 1 increment 31 return"), 1);
    EXPECT_EQ(get_var(30), 255);  // 1 + MAX_CALL_DEPTH runs, held at 255
    EXPECT_EQ(get_var(31), 255);
    EXPECT_EQ(console_count("nested deeper than 255 calls"), 1);
    // The depth is back to zero: the next run reaches the limit again.
    ctx().console.store = console_store{};
    // The store was emptied just before, so the one line found next comes from this run. A depth
    // left over from the first run would change where the limit is met.
    EXPECT_EQ(run_logic(1), 1);
    EXPECT_EQ(console_count("nested deeper than 255 calls"), 1);
}

// Run 1 makes both variables 1 and moves the start behind set.scan.start. Run 2 begins there, so
// only 31 grows, to 2, which resets the start. Run 3 passes the first increment again and ends
// with 2 and 3.
TEST_F(logic_test, ScanStartMovesWhereLaterRunsBegin) {
    install_logic(1, "increment 30 set.scan.start increment 31 if equaln 31 2 { reset.scan.start } return");
    for (int run = 0; run < 3; ++run) EXPECT_EQ(run_logic(1), 1);
    EXPECT_EQ(get_var(30), 2);  // runs 1 and 3 started at the beginning
    EXPECT_EQ(get_var(31), 3);
}

TEST_F(logic_test, LogicThatCantBeLoadedIsNotRun) {
    EXPECT_EQ(run_logic(12), 0);
    EXPECT_TRUE(console_has("Logic 12 can't be loaded"));
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. The console text is searched for as part of the output.
struct bad_code_case {
    const char* name;
    const char* script;
    const char* console;
};

class BadCode : public logic_test, public ::testing::WithParamInterface<bad_code_case> {};

// Each script sets variable 30 first, so the logic is seen to have run up to
// the bad byte; nothing behind it runs.
TEST_P(BadCode, StopsTheLogicWithALine) {
    EXPECT_EQ(run_script(3, GetParam().script), 0);
    EXPECT_EQ(get_var(30), 1);
    EXPECT_EQ(get_var(31), 0);
    EXPECT_TRUE(console_has(GetParam().console)) << console_history();
}

// The first assignment fills offsets 2 to 4, so the bad byte is at 5. Displacements are signed,
// low byte first: 0x10 0 is +16, 0xF0 0xFF is -16. Errors in a condition name the byte being read,
// such as the test code at 6 behind the opening 0xFF. The said row announces three words, six
// bytes, but holds two. Zero padding follows the code in memory, so the executor must go by the
// end of the code, not of the data.
INSTANTIATE_TEST_SUITE_P(
    Bytes, BadCode,
    ::testing::Values(
        bad_code_case{"UnknownAction", "assignn 30 1 byte 183 assignn 31 1",
                      "Logic 3: unknown command at offset 0005"},
        bad_code_case{"LastUnknownCode", "assignn 30 1 byte 251 assignn 31 1",
                      "Logic 3: unknown command at offset 0005"},
        bad_code_case{"OrOutsideACondition", "assignn 30 1 byte 0xFC assignn 31 1",
                      "Logic 3: condition code outside a condition at offset 0005"},
        bad_code_case{"NotOutsideACondition", "assignn 30 1 byte 0xFD assignn 31 1",
                      "Logic 3: condition code outside a condition at offset 0005"},
        bad_code_case{"JumpPastTheEnd", "assignn 30 1 byte 0xFE 0x10 0 assignn 31 1",
                      "Logic 3: jump leads outside the code at offset 0005"},
        bad_code_case{"JumpBeforeTheCode", "assignn 30 1 byte 0xFE 0xF0 0xFF assignn 31 1",
                      "Logic 3: jump leads outside the code at offset 0005"},
        bad_code_case{"JumpCutOff", "assignn 30 1 byte 0xFE 0x10",
                      "Logic 3: jump runs past the end of the code at offset 0005"},
        bad_code_case{"ArgumentsCutOff", "assignn 30 1 byte 3 31",
                      "Logic 3: arguments run past the end of the code at offset 0005"},
        bad_code_case{"ConditionCutOff", "assignn 30 1 byte 0xFF 7",
                      "Logic 3: condition runs past the end of the code at offset 0006"},
        bad_code_case{"SaidWordsCutOff", "assignn 30 1 byte 0xFF 14 3 1 0",
                      "Logic 3: condition runs past the end of the code at offset 0006"},
        bad_code_case{"BlockPastTheEnd", "assignn 30 1 byte 0xFF 7 9 0xFF 0x40 0 assignn 31 1",
                      "Logic 3: IF block runs past the end of the code at offset 0008"},
        bad_code_case{"BlockLengthCutOff", "assignn 30 1 byte 0xFF 0xFF 0x40",
                      "Logic 3: IF block length runs past the end of the code at offset 0007"}),
    [](const ::testing::TestParamInfo<bad_code_case>& info) { return std::string(info.param.name); });

// Counts the ticks the executor waits for.
struct tick_counter : platform_driver {
    // Points to the test's counter, because the driver itself is handed over when installed. The
    // counter must outlive it.
    int* ticks;
    explicit tick_counter(int* t) : ticks(t) {}
    int open_display() override { return 0; }
    int close_display() override { return 0; }
    int show_rect(int, int, int, int) override { return 0; }
    void write_row(int, int, int, const uint8_t*) override {}
    int wait_tick() override { return ++*ticks; }
    int key_ready() override { return 0; }
    int read_key() override { return 0; }    int read_button() override { return 0; }
};

// The loop count is also the number of times the test runs; there is one jump back fewer.
struct clock_case {
    const char* test;
    int loops;
    int ticks;
};

class ClockGuard : public logic_test, public ::testing::WithParamInterface<clock_case> {
protected:
    int ticks = 0;
    void SetUp() override {
        logic_test::SetUp();
        // The base set-up comes first, as it installs the recording driver that this one replaces.
        install_platform_driver(std::make_unique<tick_counter>(&ticks));
    }
    // The driver holds a pointer into this test object, so the fresh start is made while ticks
    // still exists.
    void TearDown() override { start_fresh(); }
};

// One test per loop, then a jump back while variable 30 is below the loop
// count: the jump that follows the 21st test of variable 11 waits a tick.
TEST_P(ClockGuard, JumpWaitsATickAfterManyClockTests) {
    // The empty block makes the outcome of the test irrelevant; only its being run matters.
    const std::string script = std::string("label top if ") + GetParam().test +
                               " { } increment 30 if lessn 30 " + std::to_string(GetParam().loops) +
                               " { goto top } return";
    EXPECT_EQ(run_script(1, script), 1);
    EXPECT_EQ(ticks, GetParam().ticks) << script;
}

// 21 loops make 20 jumps, so none follows the 21st test; with 22 loops one does and waits. The
// count then starts over: 43 loops reach tests 21 and 42, two waits. "equalv 11 11" would wait
// within 12 loops if it counted twice. The last two rows are not counted, since 11 is a flag
// number in isset.
INSTANTIATE_TEST_SUITE_P(
    Tests, ClockGuard,
    ::testing::Values(clock_case{"equaln 11 0", 21, 0}, clock_case{"equaln 11 0", 22, 1},
                      clock_case{"equaln 11 0", 43, 2}, clock_case{"lessn 11 0", 22, 1},
                      clock_case{"greatern 11 0", 22, 1}, clock_case{"lessv 30 11", 22, 1},
                      clock_case{"greaterv 11 30", 22, 1}, clock_case{"equalv 11 11", 12, 0},
                      clock_case{"equaln 12 0", 60, 0}, clock_case{"isset 11", 60, 0}));

// Closing the window ends the program from inside the driver's event
// handling; this driver stands for that by asking the game to quit.
struct closing_window : platform_driver {
    int* events;
    explicit closing_window(int* e) : events(e) {}
    int open_display() override { return 0; }
    int close_display() override { return 0; }
    int show_rect(int, int, int, int) override { return 0; }
    void write_row(int, int, int, const uint8_t*) override {}
    int wait_tick() override { return 0; }
    // Asking for a key is the point where this driver gets its turn, so the quit request appears
    // in the middle of a running script.
    int key_ready() override {
        ++*events;
        state.quit_request = 1;
        return 0;
    }
    int read_key() override { return 0; }    int read_button() override { return 0; }
};

// The loop holds no command that waits or reads input, so the executor has to poll by itself. The
// first poll sets the quit request, which ends the run without a return, hence 0 and exactly one
// event. Variable 30 is not checked, as the number of rounds before the poll is not the point.
TEST_F(logic_test, EndlessLoopStillHandsTheWindowItsEvents) {
    int events = 0;
    install_platform_driver(std::make_unique<closing_window>(&events));
    EXPECT_EQ(run_script(1, "label top increment 30 goto top"), 0);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(state.quit_request, 1);
}

}  // namespace
}  // namespace korvel
