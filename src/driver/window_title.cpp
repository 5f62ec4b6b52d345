#include "driver/window_title.h"

#include <optional>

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
    uint64_t list_changes = 0;  // game_list_changes() when it was looked up
    std::optional<std::string> title;
};
listed_title_memo memo;

std::optional<std::string> listed_title_of(const std::string& folder) {
    if (memo.folder != folder || folder.empty() || memo.list_changes != game_list_changes()) {
        memo = {folder, game_list_changes(), std::nullopt};
        if (const std::optional<game_sum> sum = sum_of_game(folder)) memo.title = listed_title(sum->sum);
        if (memo.title && memo.title->empty()) memo.title.reset();
    }
    return memo.title;
}

}  // namespace

std::string window_title() {
    if (state.game_dir.empty()) return "Korvel";
    std::string name;
    if (const std::optional<std::string> listed = listed_title_of(state.game_dir)) name = *listed;
    else if (state.game_id[0] != '\0') name = state.game_id;
    else name = folder_title(state.game_dir);
    return name.empty() ? "Korvel" : "Korvel \u2014 " + name;
}

void show_window_title() {
    if (platform_installed()) platform().set_title(window_title());
}

}  // namespace korvel
