#include "driver/window_title.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "core/file_system.h"
#include "core/game_state.h"
#include "core/platform_driver.h"
#include "resources/identify.h"

namespace korvel {

namespace {

// The listed title of the last game folder asked about: the sum reads the
// game's files, so it is worked out once a folder, not once a cycle. Per
// process, as the one game folder at a time is.
struct listed_title_memo {
    std::string folder;
    std::optional<std::string> title;
};
listed_title_memo memo;

std::optional<std::string> listed_title_of(const std::string& folder) {
    if (memo.folder != folder || folder.empty()) {
        memo = {folder, std::nullopt};
        if (const std::optional<game_sum> sum = sum_of_game(folder)) memo.title = listed_title(sum->sum);
        if (memo.title && memo.title->empty()) memo.title.reset();
    }
    return memo.title;
}

// The folder's own name, also for "." and a path ending in a separator.
std::string folder_name(const std::string& folder) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(native_path(folder), error).lexically_normal();
    if (path.filename().empty()) path = path.parent_path();
    return path_text(path.filename());
}

}  // namespace

std::string window_title() {
    if (state.game_dir.empty()) return "Korvel";
    std::string name;
    if (const std::optional<std::string> listed = listed_title_of(state.game_dir)) name = *listed;
    else if (state.game_id[0] != '\0') name = state.game_id;
    else name = folder_name(state.game_dir);
    return name.empty() ? "Korvel" : "Korvel \u2014 " + name;
}

void show_window_title() {
    if (platform_installed()) platform().set_title(window_title());
}

}  // namespace korvel
