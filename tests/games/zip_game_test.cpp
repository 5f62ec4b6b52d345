// A shared game zipped at run time plays from the archive as from its folder.
#include <gtest/gtest.h>

#include "support/run_korvel.h"
#include "support/state_file.h"
#include "support/temp_dir.h"
#include "support/zip_file.h"

namespace korvel {
namespace {

TEST(RealGameZip, ThreeHundredTicksGiveTheSameStateAsTheFolder) {
    const std::string folder = test::shared_game("demoquest");
    if (folder.empty()) GTEST_SKIP() << "../shared/games/demoquest is not there";
    test::temp_dir home;
    const std::string zip = home.str() + "/demoquest.zip";
    ASSERT_TRUE(test::zip_folder(folder, zip, {.folder = "demoquest", .lower_case = true}));
    nlohmann::json states[2];
    // Pass 0 plays the folder and pass 1 the archive. Seed and tick count are the same for both,
    // so the states should differ only if the archive is read differently.
    for (int i = 0; i < 2; ++i) {
        const std::string state_file = home.str() + "/s" + std::to_string(i) + ".json";
        const auto result = test::run_korvel(
            {"--headless", "--ticks", "300", "--seed", "1", "--state", state_file, i == 0 ? folder : zip}, home.str());
        ASSERT_EQ(result.status, 0) << result.output;
        states[i] = test::read_state(state_file);
    }
    // The console part is left out of both states before they are compared.
    EXPECT_EQ(test::without_console(states[1]), test::without_console(states[0]));
    // Two runs that both stalled in room 0 would compare equal, so variable 0 must have moved on
    // too.
    EXPECT_GT(test::state_var(states[1], 0), 0) << "the game never left room 0";
}

}  // namespace
}  // namespace korvel
