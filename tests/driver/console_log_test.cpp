/*
 * Checks where text given to console_print ends up: in the store of 128 lines, in the longer
 * history and in the log file. The tests print more than the history holds, or text without line
 * ends, and then compare what each place kept. The console keeps its text between calls, so each
 * test begins with start_fresh, and a log is opened before the first print.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_commands.h"
#include "core/log.h"
#include "support/fresh_start.h"
#include "support/run_korvel.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

TEST(ConsoleLog, LinesGoToTheStoreAndTheLogFile) {
    start_fresh();
    test::temp_dir dir;
    const std::string log = dir.str() + "/korvel.log";
    ASSERT_TRUE(open_console_log(log));
    register_console_commands();
    console_print("Loading directory: %s\n", "LOGDIR");
    console_print("Error: Can't access object %d.", 9);

    const auto lines = console_lines();
    // The store has 128 lines even after two prints and fills from its end; the second text counts
    // as a line though no newline ended it.
    ASSERT_EQ(lines.size(), 128u);
    EXPECT_EQ(lines[126], "Loading directory: LOGDIR");
    EXPECT_EQ(lines[127], "Error: Can't access object 9.");

    // No call closes the log before this read, so the text must be in the file once console_print
    // returns.
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "Loading directory: LOGDIR\nError: Can't access object 9.");
    start_fresh();
}

// A newline at the very end adds no empty line: "a\nb\n" and "a\nb" both give two lines.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A game that prints a line every cycle for hours: the history keeps the
// newest lines and says once that older ones are gone; the log keeps all.
TEST(ConsoleLog, HistoryKeepsTheNewestLinesAndTheLogAll) {
    start_fresh();
    test::temp_dir dir;
    const std::string log = dir.str() + "/korvel.log";
    ASSERT_TRUE(open_console_log(log));
    register_console_commands();
    const int printed = int(CONSOLE_HISTORY_LINES) + 5000;
    for (int i = 0; i < printed; ++i) console_print("Logic 9: line %d\n", i);

    const std::string notice = "console: history full, oldest lines dropped";
    const std::vector<std::string> history = split_lines(console_history());
    ASSERT_EQ(history.size(), CONSOLE_HISTORY_LINES + 1);
    EXPECT_EQ(history.front(), notice);
    EXPECT_EQ(history[1], "Logic 9: line " + std::to_string(printed - int(CONSOLE_HISTORY_LINES)));
    EXPECT_EQ(history.back(), "Logic 9: line " + std::to_string(printed - 1));

    const auto store = console_lines();
    ASSERT_EQ(store.size(), 128u);
    // The last print ended in a newline, so index 127 is the empty line after it.
    EXPECT_EQ(store[126], "Logic 9: line " + std::to_string(printed - 1));

    const std::vector<std::string> logged = split_lines(test::read_file(log));
    ASSERT_EQ(logged.size(), size_t(printed) + 1);
    EXPECT_EQ(logged.front(), "Logic 9: line 0");
    EXPECT_EQ(logged.back(), "Logic 9: line " + std::to_string(printed - 1));
    EXPECT_EQ(std::count(logged.begin(), logged.end(), notice), 1);
    start_fresh();
}

// Text printed without a newline for ever is broken into lines of at most
// CONSOLE_LINE_MAX, so it cannot grow a line without bound either.
TEST(ConsoleLog, TextWithoutNewlinesStaysBounded) {
    start_fresh();
    register_console_commands();
    // 500 characters stay below the 509 that LongTextsAreCut finds left of one long print, so the
    // chunks join whole into 5,000,000 characters without a break.
    const std::string chunk(500, 'x');
    for (int i = 0; i < 10000; ++i) console_print("%s", chunk.c_str());
    console_print("end");

    const std::string& history = console_history();
    EXPECT_LE(history.size(), (CONSOLE_HISTORY_LINES + 2) * (CONSOLE_LINE_MAX + 1));
    EXPECT_EQ(history.substr(history.size() - 4), "xend");
    for (const std::string& line : split_lines(history)) ASSERT_LE(line.size(), CONSOLE_LINE_MAX);
    for (const std::string& line : console_lines()) ASSERT_LE(line.size(), CONSOLE_LINE_MAX);
    EXPECT_EQ(console_lines().back().substr(console_lines().back().size() - 4), "xend");
    start_fresh();
}

TEST(ConsoleLog, LongTextsAreCut) {
    start_fresh();
    register_console_commands();
    console_print("%s", std::string(2000, 'x').c_str());
    EXPECT_EQ(console_history().size(), 509u);
}

}  // namespace
}  // namespace korvel
