// A game whose folder has blanks and letters beyond ASCII in its path is
// found, played and written beside as any other: on Windows such a path
// reaches the system only through the wide-character calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/file_system.h"
#include "logic_compiler.h"
#include "resources/resource_loader.h"
#include "support/game_folder.h"
#include "support/pixels.h"
#include "support/run_korvel.h"
#include "support/state_file.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

TEST(GamePath, BlanksAndLettersBeyondAsciiWork) {
    test::temp_dir home;
    test::game_folder built;
    built.add_resource(RES_LOGIC, 0, assemble_logic("assignn 30 7\nreturn"));
    built.add_objects({{"key", 1}});
    const std::string games = home.file("Jeux d'\xC3\xA9t\xC3\xA9");                   // Jeux d'été
    const std::string folder = games + "/\xC3\x86r\xC3\xB8 Quest \xE2\x84\x96 1";  // Ærø Quest № 1
    std::filesystem::create_directories(native_path(games));
    std::filesystem::rename(native_path(built.path()), native_path(folder));

    const std::string state = folder + "/\xC3\xA9tat.json";  // état.json
    const std::string shot = folder + "/\xC3\xA9" "cran.png";  // écran.png
    const std::string log = folder + "/journal \xC3\xA0 lire.log";  // journal à lire.log
    const auto result = test::run_korvel(
        {"--headless", "--ticks", "3", "--state", state, "--shot", shot, "--log", log, folder}, home.str());
    ASSERT_EQ(result.status, 0) << result.output;
    const nlohmann::json dumped = test::read_state(state);
    EXPECT_EQ(test::state_var(dumped, 30), 7);
    // The log names the folder's files by the path as it was given.
    const std::string lines = test::read_file(log);
    EXPECT_NE(lines.find("Loading directory: " + join_path(folder, "logdir") + "\n"), std::string::npos) << lines;
    EXPECT_EQ(test::read_png(shot).width, 320);
}

}  // namespace
}  // namespace korvel
