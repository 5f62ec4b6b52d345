/*
 * Checks the two text steps: format_text, which replaces % escapes with game data, and wrap_text,
 * which breaks lines at spaces. format_text scans its result again until no escape is left, so a
 * replacement may hold further escapes; a pass limit and a buffer size bound that. The escapes
 * read shared state (variables, strings, parsed words, logic messages and objects), which the
 * FormatText fixture fills with known values. Problems are reported on the console, so the tests
 * check it together with the returned text. wrap_text needs none of this state.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "console/console.h"
#include "core/context.h"
#include "core/game_state.h"
#include "graphics/text.h"
#include "logic/logic_fixture.h"
#include "resources/objects_file.h"
#include "support/fresh_start.h"
#include "support/game_folder.h"

namespace korvel {
namespace {

void set_string(int n, const std::string& text) {
    // The fill removes the rest of a longer earlier text. strncpy adds no terminator when the text
    // has STRING_LENGTH characters or more.
    state.strings[size_t(n)].fill('\0');
    std::strncpy(state.strings[size_t(n)].data(), text.c_str(), STRING_LENGTH);
}

class FormatText : public ::testing::Test {
protected:
    void SetUp() override {
        start_fresh();
        set_var(5, 7);
        set_var(3, 42);
        set_var(6, 0);
        set_string(1, "rope");
        // A string that is itself an escape: %s2 becomes %v3, which the next pass turns into 42.
        set_string(2, "%v3");
        state.parsed_words[0].text = "look";
        state.parsed_words[1].text = "door";
        // Logic 0 serves %g and the current logic serves %m, so the two are given different texts
        // for message 1. Message 2 of logic 4 refers to message 1 to test nesting.
        install_logic(0, "return message 1 \"global\"");
        install_logic(4, "return message 1 \"first\" message 2 \"%m1 again\"");
        state.current_logic = 4;
        const test::bytes items = test::encode_objects({{"key", 4}, {"lamp", 255}});
        decode_objects(items.data(), items.size());
        // Cleared last, so that anything written during the set-up cannot break the checks for an
        // empty console.
        ctx().console.store = console_store{};
    }
};

struct format_case {
    const char* text;
    const char* expected;
    const char* console;  // a line the console must have, or ""
};

class FormatEscapes : public FormatText, public ::testing::WithParamInterface<format_case> {};

TEST_P(FormatEscapes, GiveTheirReplacement) {
    const format_case& c = GetParam();
    EXPECT_STREQ(format_text(c.text), c.expected) << c.text;
    // A case without an expected line must leave the console silent, so a correct replacement that
    // also logs something fails.
    if (*c.console) EXPECT_TRUE(console_has(c.console)) << c.text << "\n" << console_history();
    else EXPECT_EQ(console_history(), "") << c.text;
}

// Words and objects count from 1 in the text: %w1 is parsed_words[0] and %01 is object 0, which is
// why %00 complains about object -1. A digit count pads with zeros; 7 is reported and treated as
// 3, a missing one as 1. %w0 gives nothing and stays silent, unlike %w21.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatEscapes,
    ::testing::Values(format_case{"v5=%v5.", "v5=7.", ""},
                      format_case{"%v5|3", "007", ""},
                      format_case{"%v5|2", "07", ""},
                      format_case{"%v5|1", "7", ""},
                      format_case{"%v6", "0", ""},
                      format_case{"%v3|2", "42", ""},
                      format_case{"\\%v5", "7", ""},        // a backslash does not protect a %
                      format_case{"a\\b\\\\c", "abc", ""},  // every backslash is dropped
                      format_case{"%xyz", "yz", ""},
                      format_case{"%x12y", "y", ""},        // the digits go with the escape
                      format_case{"%s1 and %s2", "rope and 42", ""},  // %s2 expands again
                      format_case{"%m2", "first again", ""},
                      format_case{"%g1", "global", ""},
                      format_case{"%w2 %w1", "door look", ""},
                      format_case{"%01,%02", "key,lamp", ""},
                      format_case{"%v5%v5", "77", ""},
                      format_case{"end%", "end", ""},
                      format_case{"%m9", "", "format_text: %m9: the logic has no such message"},
                      format_case{"%m0", "", "format_text: %m0: the logic has no such message"},
                      format_case{"%g7", "", "format_text: %g7: the logic has no such message"},
                      format_case{"%s24", "", "format_text: %s24: no such game string"},
                      format_case{"%w0%w21", "", "format_text: %w21: no such parsed word"},
                      format_case{"%03", "", "Error: Can't access object 2."},
                      format_case{"%00", "", "Error: Can't access object -1."},
                      format_case{"%v256", "", "format_text: %v256: no such variable"},
                      format_case{"%v5|7", "007", "the digit count after | must be 1..3"},
                      format_case{"%v5|", "7", "the digit count after | must be 1..3"},
                      format_case{"%v99999999999999", "", "no such variable"}));

TEST_F(FormatText, ATextThatKeepsExpandingStops) {
    // Each pass doubles the number of escapes, so without limits on passes and length the text
    // would grow exponentially.
    set_string(0, "%s0%s0x");
    const std::string result = format_text("%s0");
    EXPECT_TRUE(console_has("format_text: escapes still expanding after 16 passes; stopped"));
    EXPECT_LT(result.size(), size_t(MAX_LEN));
}

TEST_F(FormatText, ExpansionsStopAtTheBufferSize) {
    set_string(0, std::string(40, 'a'));
    std::string text;
    for (int i = 0; i < 30; ++i) text += "%s0";
    // The result stops one short of MAX_LEN, which leaves space for the terminator. The first
    // check reaches the limit through replacements, the second through plain characters.
    EXPECT_EQ(std::string(format_text(text)), std::string(MAX_LEN - 1, 'a'));
    EXPECT_EQ(std::string(format_text(std::string(2000, 'b'))).size(), size_t(MAX_LEN - 1));
}

TEST_F(FormatText, ItsOwnResultCanBeFormattedAgain) {
    const char* once = format_text("<%s1>");
    // The argument is the pointer returned by the previous call, so the input has to be read
    // before its memory is reused for the new result.
    EXPECT_STREQ(format_text(once), "<rope>");
}

struct wrap_case {
    const char* text;
    int width;
    const char* expected;
    int expected_width;
};

class WrapText : public ::testing::TestWithParam<wrap_case> {};

TEST_P(WrapText, BreaksAtSpaces) {
    const wrap_case& c = GetParam();
    // The width goes in as the limit and comes back as the length of the longest line, so a copy
    // is needed and must be checked after the call.
    int width = c.width;
    EXPECT_EQ(wrap_text(c.text, width), c.expected) << c.text;
    EXPECT_EQ(width, c.expected_width) << c.text;
}

// At width 9, "one two" fits with 7, adding " three" would make 13, and "three four" would make
// 10, so three lines result and 7 is returned. The returned width can exceed the limit: the
// unbroken "abcdefgh" gives 8 for a limit of 5. Line breaks already in the text are kept and start
// a new count.
INSTANTIATE_TEST_SUITE_P(
    Table, WrapText,
    ::testing::Values(wrap_case{"aaa bbb ccc", 5, "aaa\nbbb\nccc", 3},
                      wrap_case{"abcdefgh", 5, "abcdefgh", 8},  // a text without spaces stays whole
                      wrap_case{"aaa bbb", 7, "aaa bbb", 7},
                      wrap_case{"aaa bbb", 6, "aaa\nbbb", 3},
                      wrap_case{"ab\ncd ef", 10, "ab\ncd ef", 5},
                      wrap_case{"one two three four", 9, "one two\nthree\nfour", 7},
                      wrap_case{"", 31, "", 0},
                      // A word longer than the line, with more words behind it, is split.
                      wrap_case{"abcdefghij kl", 4, "abcd\nefgh\nij\nkl", 4}));

}  // namespace
}  // namespace korvel
