// The Windows build plays a real game as this one does: DemoQuest's first
// 300 ticks, run by korvel.exe under Wine, end in the same state. The
// Windows build is the one KORVEL_WINDOWS_EXE names (tools/dev.sh test sets
// it to build/windows/korvel.exe); without it, Wine or the shared games the
// test is skipped with a message.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

#include "core/file_system.h"
#include "support/run_korvel.h"
#include "support/state_file.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

// The program of that name in a folder of PATH, or "".
std::string on_path(const std::string& name) {
    std::istringstream folders(environment_value("PATH"));
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && file_status(folder + "/" + name).kind == file_kind::regular) return folder + "/" + name;
    return "";
}

TEST(WindowsBuild, PlaysDemoQuestToTheSameState) {
    const std::string game = test::shared_game("demoquest");
    if (game.empty()) GTEST_SKIP() << "no shared games beside the repository";
    const std::string exe = environment_value("KORVEL_WINDOWS_EXE");
    if (exe.empty() || file_status(exe).kind != file_kind::regular)
        GTEST_SKIP() << "KORVEL_WINDOWS_EXE names no Windows build (tools/dev.sh windows makes one)";
    const std::string wine = on_path("wine");
    if (wine.empty()) GTEST_SKIP() << "wine is not installed";

    test::temp_dir home;
    // Both runs are given the folder as the same path: Wine takes a path
    // from / as one on its drive Z:, which is the whole Linux file system.
    const std::vector<std::string> run = {"--headless", "--ticks", "300", "--state"};
    std::vector<std::string> on_linux = run, on_windows = run;
    on_linux.insert(on_linux.end(), {home.file("linux.json"), game});
    on_windows.insert(on_windows.end(), {home.file("windows.json"), game});
    on_windows.insert(on_windows.begin(), exe);
    ASSERT_EQ(test::run_korvel(on_linux, home.str()).status, 0);
    // In the Windows build's own Wine prefix unless the caller chose one.
    std::string prefix = environment_value("WINEPREFIX");
    if (prefix.empty()) prefix = path_text(native_path(exe).parent_path() / "wine-prefix");
    const std::vector<std::pair<std::string, std::string>> wine_settings = {
        {"WINEPREFIX", prefix}, {"WINEDEBUG", "-all"}, {"WINEDLLOVERRIDES", "mscoree,mshtml="}};
    const auto windows_run = test::wait_korvel(test::start_program(wine, on_windows, home.str(), wine_settings, {}));
    ASSERT_EQ(windows_run.status, 0) << windows_run.output;

    const nlohmann::json linux_state = test::read_state(home.file("linux.json"));
    const nlohmann::json windows_state = test::read_state(home.file("windows.json"));
    ASSERT_FALSE(linux_state.empty());
    EXPECT_EQ(windows_state, linux_state) << "what the Windows build differs in: "
                                          << nlohmann::json::diff(linux_state, windows_state).dump(1);
}

}  // namespace
}  // namespace korvel
