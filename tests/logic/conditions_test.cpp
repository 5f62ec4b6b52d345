/*
 * Each case compiles a small script with one condition, runs it as logic 1 and reads from variable
 * 250 which branch was taken. Nearly all cases go through holds(), so what a condition depends on
 * (flags, variables, objects, parsed words, a pending key) has to be in the global state before
 * that call. The fixture starts every case from a fresh state, which is why rows without a setup
 * can count on clear flags and zero variables. Side effects, such as the clock count, flag 4 and
 * the console lines, are checked after the run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "core/anim_object.h"
#include "logic/conditions.h"
#include "logic_fixture.h"

namespace korvel {
namespace {

// Runs "if COND { assignn 250 1 } else { assignn 250 2 }" and tells which
// branch ran.
bool holds(const std::string& condition) {
    install_logic(1, "if " + condition + " { assignn 250 1 } else { assignn 250 2 } return");
    run_logic(1);
    // Both branches store a nonzero value, so a 0 here means the run ended before it reached
    // either of them.
    EXPECT_NE(get_var(250), 0) << condition;
    return get_var(250) == 1;
}

// With a null setup the condition is tested on the fresh state. The clock count is compared
// exactly, so a row also shows which tests of a condition were skipped.
struct condition_case {
    const char* condition;
    std::function<void()> setup;
    bool expected;
    int clock_tests;  // tests of variable 11 the evaluation counted
};

class Condition : public logic_test, public ::testing::WithParamInterface<condition_case> {};

TEST_P(Condition, DecidesTheBranch) {
    if (GetParam().setup) GetParam().setup();
    EXPECT_EQ(holds(GetParam().condition), GetParam().expected) << GetParam().condition;
    EXPECT_EQ(clock_tests(), GetParam().clock_tests) << GetParam().condition;
}

// Fills string slots 0 and 1, the two that the rows compare. The copy includes the final zero and
// checks no length, so the texts must fit a slot.
void strings(const char* a, const char* b) {
    std::strcpy(state.strings[0].data(), a);
    std::strcpy(state.strings[1].data(), b);
}

void vars_30_31(int a, int b) {
    set_var(30, a);
    set_var(31, b);
}

// The pairs sit on the limits: 254 is less than 255, but 255 is not, and 0 is not greater than 0.
// issetv goes through its variable: variable 30 holds 200, so flag 200 decides. A controller
// counts as fired if its entry in either key map is, and strings differ by case. "equalv 11 11"
// names the clock twice and still counts once.
INSTANTIATE_TEST_SUITE_P(
    Tests, Condition,
    ::testing::Values(
        condition_case{"lessn 30 255", [] { set_var(30, 255); }, false, 0},
        condition_case{"greatern 30 0", nullptr, false, 0},
        condition_case{"lessn 30 255", [] { set_var(30, 254); }, true, 0},
        condition_case{"equalv 30 31", [] { vars_30_31(7, 7); }, true, 0},
        condition_case{"lessv 30 31", [] { vars_30_31(7, 7); }, false, 0},
        condition_case{"greaterv 30 31", [] { vars_30_31(8, 7); }, true, 0},
        condition_case{"isset 9", [] { set_flag(9, 1); }, true, 0},
        condition_case{"issetv 30", [] { set_var(30, 200); set_flag(200, 1); }, true, 0},
        condition_case{"controller 5", [] { state.key_map_ascii[5].fired = 1; }, true, 0},
        condition_case{"controller 5", [] { state.key_map_scan[5].fired = 1; }, true, 0},
        condition_case{"controller 5", [] { state.key_map_scan[6].fired = 1; }, false, 0},
        condition_case{"compare.strings 0 1", [] { strings("door", "door"); }, true, 0},
        condition_case{"compare.strings 0 1", [] { strings("door", "Door"); }, false, 0},
        // The clock is counted whatever the outcome, once per test.
        condition_case{"equaln 11 3", nullptr, false, 1},
        condition_case{"equalv 11 11", nullptr, true, 1},
        condition_case{"lessv 30 11", nullptr, false, 1},
        condition_case{"equaln 12 0", nullptr, true, 0}));

// NOT binds to the one test behind it: "!isset 1 && isset 1" is true and then false, hence false.
// In the group with flag 4 clear, the first two tests fail, so "equaln 11 0" has to run and is
// counted once.
INSTANTIATE_TEST_SUITE_P(
    Combinations, Condition,
    ::testing::Values(
        condition_case{"!isset 1", nullptr, true, 0},
        condition_case{"!!isset 1", nullptr, false, 0},
        condition_case{"!isset 1 && isset 1", nullptr, false, 0},
        condition_case{"isset 2 && equaln 11 0", nullptr, false, 0},  // the AND stops at the first false
        condition_case{"(isset 1 || isset 2)", nullptr, false, 0},
        condition_case{"(isset 1 || !isset 2)", nullptr, true, 0},
        // The second test is true: the third is neither run nor counted.
        condition_case{"(isset 1 || isset 2 || equaln 11 0) && isset 3",
                       [] { set_flag(2, 1); set_flag(3, 1); }, true, 0},
        condition_case{"(isset 1 || isset 4 || equaln 11 0) && isset 3", [] { set_flag(3, 1); }, true, 1},
        // A NOT in front of the OR byte applies to the group's first test.
        condition_case{"!(isset 1 || isset 2)", nullptr, true, 0},
        condition_case{"!(isset 1 || isset 2)", [] { set_flag(1, 1); }, false, 0}));

// Position and width of object 3; the box is the same for each row, columns 10 to 30 and rows 20
// to 40.
struct box_case {
    const char* test;
    int16_t x, y, width;
    bool expected;
};

class BoxTest : public logic_test, public ::testing::WithParamInterface<box_case> {};

TEST_P(BoxTest, ComparesTheRightColumn) {
    anim_object& o = state.anim_objects[3];
    o.x = GetParam().x;
    o.y = GetParam().y;
    o.width = GetParam().width;
    EXPECT_EQ(holds(std::string(GetParam().test) + " 3 10 20 30 40"), GetParam().expected)
        << GetParam().test << " x=" << o.x << " y=" << o.y << " w=" << o.width;
}

// All four edges belong to the box, and the tests differ in the column they take. obj.in.box needs
// both ends inside: x 10 with width 21 ends at 10 + 21 - 1 = 30, width 22 at 31. center.posn adds
// half the width, rounded down: 6 + 9 / 2 = 10 is inside, 5 + 4 = 9 is not. right.posn takes the
// last column: 23 + 8 - 1 = 30 is inside, 24 gives 31.
INSTANTIATE_TEST_SUITE_P(
    Boxes, BoxTest,
    ::testing::Values(box_case{"posn", 10, 20, 8, true}, box_case{"posn", 30, 40, 8, true},
                      box_case{"posn", 31, 40, 8, false}, box_case{"posn", 10, 19, 8, false},
                      box_case{"obj.in.box", 10, 20, 21, true}, box_case{"obj.in.box", 10, 20, 22, false},
                      box_case{"obj.in.box", 9, 20, 2, false}, box_case{"center.posn", 6, 30, 9, true},
                      box_case{"center.posn", 5, 30, 9, false}, box_case{"right.posn", 23, 30, 8, true},
                      box_case{"right.posn", 24, 30, 8, false}, box_case{"right.posn", 3, 30, 8, true},
                      box_case{"right.posn", 2, 30, 8, false}));

TEST_F(logic_test, NumbersBeyondTheTablesAreFalseAndReported) {
    // The box 0 0 255 255 would take in an ordinary position, so the false comes from the object
    // number.
    EXPECT_FALSE(holds("posn 64 0 0 255 255"));
    EXPECT_TRUE(console_has("posn: no animated object 64"));
    EXPECT_FALSE(holds("compare.strings 0 24"));
    EXPECT_TRUE(console_has("compare.strings: no string 24"));
}

struct said_case {
    std::vector<uint16_t> parsed;
    const char* pattern;
    bool expected;
};

class Said : public logic_test, public ::testing::WithParamInterface<said_case> {};

// Stands in for an entered and parsed line. Without flag 2 said would refuse the words, however
// well they match.
void parse_words(const std::vector<uint16_t>& words) {
    for (size_t i = 0; i < words.size(); ++i) state.parsed_words[i].word_number = words[i];
    state.parsed_count = int(words.size());
    set_flag(2, 1);
}

TEST_P(Said, MatchesThePattern) {
    parse_words(GetParam().parsed);
    EXPECT_EQ(holds(std::string("said ") + GetParam().pattern), GetParam().expected) << GetParam().pattern;
    // A match marks the line as used by setting flag 4; a failed said must leave it clear, so that
    // a later said can still try the same line.
    EXPECT_EQ(get_flag(4), GetParam().expected ? 1 : 0);
}

// In a pattern 1 stands for exactly one word of any number, so "10 1" fails on the single word 10.
// 9999 takes the rest of the line, even when nothing is left, and what follows it in the pattern
// is not compared. Without it the word counts must agree: "10 20" fails on three words.
INSTANTIATE_TEST_SUITE_P(
    Patterns, Said,
    ::testing::Values(said_case{{10, 20, 30}, "10", false}, said_case{{10, 20, 30}, "10 9999", true},
                      said_case{{10, 20, 30}, "1 20 30", true}, said_case{{10, 20, 30}, "10 20", false},
                      said_case{{10}, "10 9999", true}, said_case{{10}, "10 1", false},
                      said_case{{10, 20, 30}, "9999", true}, said_case{{10}, "9999 77", true},
                      said_case{{10}, "", false}, said_case{{10, 20}, "10 20", true}));

TEST_F(logic_test, SaidNeedsAFreshLine) {
    parse_words({10});
    EXPECT_TRUE(holds("said 10"));
    EXPECT_FALSE(holds("said 10"));  // flag 4: the line has been matched
    // Clears flags 2 and 4 together. The word is then put back by hand, because parse_words would
    // set flag 2 again.
    state = game_state{};
    state.parsed_words[0].word_number = 10;
    state.parsed_count = 1;
    EXPECT_FALSE(holds("said 10"));  // flag 2 is not set: no line was entered
}

// Flag 9 is clear, so the AND ends before said runs. Were said evaluated anyway, it would match
// and use up the line.
TEST_F(logic_test, FalseTestBeforeSaidLeavesTheLineUnmatched) {
    parse_words({10});
    EXPECT_FALSE(holds("isset 9 && said 10"));
    EXPECT_EQ(get_flag(4), 0);
}

struct key_case {
    int pending;
    bool expected;
};

class HaveKey : public logic_test, public ::testing::WithParamInterface<key_case> {};

TEST_P(HaveKey, TakesThePendingKey) {
    state.pending_key = GetParam().pending;
    state.input_mode = input_normal;
    EXPECT_EQ(holds("have.key"), GetParam().expected);
    // The key is taken whether or not it counted as one, and the input mode must come out as it
    // went in.
    EXPECT_EQ(state.pending_key, 0);
    EXPECT_EQ(state.input_mode, input_normal);
}

// A key reported by its scan code alone (low byte 0) is consumed but false.
INSTANTIATE_TEST_SUITE_P(Keys, HaveKey,
                         ::testing::Values(key_case{0x41, true}, key_case{0x4800, false}, key_case{0, false}));

// The answer is settled before the poll reads the key, so the first test is false. The key must
// stay pending, or it would be lost between two tests of a waiting loop.
TEST_F(logic_test, HaveKeyKeepsAKeyThatArrivesDuringItsPoll) {
    state.listed_version = -1;
    state.input_mode = input_normal;
    driver->keys = {'y'};
    EXPECT_FALSE(holds("have.key"));  // the poll step read the key...
    EXPECT_EQ(state.input_mode, input_normal);
    EXPECT_EQ(state.pending_key, 'y');
    EXPECT_TRUE(holds("have.key"));  // ...and the next test sees it
}

TEST_F(logic_test, RunTestRefusesTooFewArgumentBytes) {
    const uint8_t args[] = {30};
    // Calls the test directly, without the executor's own check of the code's end. The count
    // passed in must be compared with the table before a second byte is read.
    EXPECT_EQ(run_test(1, args, 1), 0);
    EXPECT_TRUE(console_has("equaln: 1 argument bytes given, 2 needed"));
}

}  // namespace
}  // namespace korvel
