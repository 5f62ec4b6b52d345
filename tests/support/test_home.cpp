// The whole suite runs with a home folder of its own: a test that saves a
// game, or a game run that chooses a folder, writes under HOME and the XDG
// folders, and none of that may reach the home of whoever runs the tests.
// Tests that need particular values set them with scoped_env over these.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "support/temp_dir.h"

namespace korvel::test {
namespace {

class suite_home : public testing::Environment {
public:
    void SetUp() override {
        home = std::make_unique<temp_dir>();
        set_env("HOME", home->str());
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "KORVEL"}) unset_env(name);
    }
    void TearDown() override { home.reset(); }

private:
    std::unique_ptr<temp_dir> home;
};

[[maybe_unused]] testing::Environment* const registered = testing::AddGlobalTestEnvironment(new suite_home);

}  // namespace
}  // namespace korvel::test
