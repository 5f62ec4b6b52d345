/*
 * Turns failures into a status and a cause text and checks both. note_failure records a cause,
 * run_guarded calls a body and maps its return value or its exception to a status, and
 * failure_cause reads the text back. The record lives in the shared context, so each test starts
 * and ends fresh. The first cause noted stays, which is why a precise message noted just before a
 * throw survives the general one for that exception.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ios>
#include <new>
#include <stdexcept>
#include <system_error>

#include "core/context.h"
#include "core/failure.h"
#include "core/status.h"
#include "support/fresh_start.h"

namespace korvel {
namespace {

class Failure : public testing::Test {
protected:
    void SetUp() override { start_fresh(); }
    void TearDown() override { start_fresh(); }
};

TEST_F(Failure, TheFirstCauseWins) {
    note_failure("LOGDIR: is a folder");
    note_failure("logic 0: not in the game's directory");
    EXPECT_EQ(failure_cause(), "LOGDIR: is a folder");
}

// Whatever escapes the program's top becomes a status and a cause.
TEST_F(Failure, NothingThrownGetsPastTheTop) {
    const struct {
        const char* name;
        std::function<int()> body;
        int status;
        const char* cause;
    } cases[] = {
        {"status", [] { return int(STATUS_VERSION); }, STATUS_VERSION, ""},
        {"memory", []() -> int { throw std::bad_alloc(); }, STATUS_NO_MEMORY, "out of memory"},
        {"file system",
         []() -> int {
             throw std::filesystem::filesystem_error("status", "pics/out",
                                                     std::make_error_code(std::errc::permission_denied));
         },
         STATUS_FILE, "filesystem error: status: Permission denied [pics/out]"},
        {"stream", []() -> int { throw std::ios_base::failure("reading the file"); }, STATUS_FILE,
         "reading the file: iostream error"},
        {"other", []() -> int { throw std::out_of_range("vector"); }, STATUS_RESOURCE, "unexpected error: vector"},
        {"not an exception", []() -> int { throw 42; }, STATUS_RESOURCE, "unexpected error"},
    };
    for (const auto& c : cases) {
        // With the first cause kept, the record of one case would hide the cause of the next. The
        // "status" case returns without throwing and expects an empty cause.
        ctx().failure = failure_record{};
        EXPECT_EQ(run_guarded(c.body), c.status) << c.name;
        EXPECT_EQ(failure_cause(), c.cause) << c.name;
    }
}

// A cause noted where the failure happened is kept over the general one.
TEST_F(Failure, AnEarlierCauseNamesWhatWasLoaded) {
    // The body notes its own cause before it throws; the status still comes from bad_alloc, and
    // only the text differs from the "memory" case above.
    EXPECT_EQ(run_guarded([]() -> int {
                  note_failure("out of memory loading view 12");
                  throw std::bad_alloc();
              }),
              STATUS_NO_MEMORY);
    EXPECT_EQ(failure_cause(), "out of memory loading view 12");
}

}  // namespace
}  // namespace korvel
