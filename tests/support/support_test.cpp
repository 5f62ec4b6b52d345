#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <system_error>
#include <thread>

#include "resources/resource_loader.h"
#include "support/game_folder.h"
#include "logic_compiler.h"
#include "support/run_korvel.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

// A headless run with neither a tick limit nor a script never ends: it is
// stopped at the limit, and the test fails with the command and what the
// run wrote. The run writes nothing of its own before it hangs, so the
// dynamic loader's statistics on standard error stand in for it.
TEST(RunKorvel, ARunPastItsLimitFailsTheTestWithItsOutput) {
    test::game_folder game;
    game.add_resource(RES_LOGIC, 0, assemble_logic("return"));
    game.add_objects({{"key", 1}});
    test::temp_dir home;
    const test::korvel_process run =
        test::start_korvel({"--headless", game.path()}, home.str(), {{"LD_DEBUG", "statistics"}});
    for (int i = 0; i < 500 && test::read_file(run.error_file).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    testing::TestPartResultArray failures;
    test::run_result result;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        result = test::wait_korvel(run, std::chrono::milliseconds(300));
    }
    EXPECT_EQ(result.status, -1);
    ASSERT_EQ(failures.size(), 1);
    const std::string message = failures.GetTestPartResult(0).message();
    EXPECT_TRUE(failures.GetTestPartResult(0).nonfatally_failed());
    EXPECT_NE(message.find("korvel --headless " + game.path() + " was still running after 300 ms"), std::string::npos)
        << message;
    EXPECT_FALSE(result.output.empty());
    EXPECT_NE(message.find("its output:\n" + result.output), std::string::npos) << message;
}

// A folder that cannot be made (here below a plain file) is an error that
// names it, never a test writing somewhere else.
TEST(TempDir, AFolderThatCannotBeMadeFailsLoudly) {
    test::temp_dir home;
    const std::string file = home.write("plain", "not a folder");
    try {
        test::temp_dir inside(file);
        ADD_FAILURE() << "made " << inside.str();
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::not_a_directory);
        EXPECT_NE(std::string(e.what()).find("cannot make the test folder " + file + "/korvel-test-"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace korvel
