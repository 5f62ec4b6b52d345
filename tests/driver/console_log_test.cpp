#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "console/console.h"
#include "driver/program.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

TEST(ConsoleLog, LinesGoToTheStoreAndTheLogFile) {
    reset_process_state();
    test::temp_dir dir;
    const std::string log = dir.str() + "/korvel.log";
    ASSERT_TRUE(open_console_log(log));
    register_console_commands();
    console_print("Loading directory: %s\n", "LOGDIR");
    console_print("Error: Can't access object %d.", 9);

    const auto lines = console_lines();
    ASSERT_EQ(lines.size(), 128u);
    EXPECT_EQ(lines[126], "Loading directory: LOGDIR");
    EXPECT_EQ(lines[127], "Error: Can't access object 9.");

    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "Loading directory: LOGDIR\nError: Can't access object 9.");
    reset_process_state();
}

TEST(ConsoleLog, LongTextsAreCut) {
    reset_process_state();
    register_console_commands();
    console_print("%s", std::string(2000, 'x').c_str());
    EXPECT_EQ(console_history().size(), 509u);
}

}  // namespace
}  // namespace korvel
