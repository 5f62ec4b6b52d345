// The window's title names the game: its listed title, else its id, else
// its folder's name.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/game_state.h"
#include "driver/window_title.h"
#include "resources/identify.h"
#include "resources/resource_loader.h"
#include "support/fresh_start.h"
#include "support/game_folder.h"
#include "logic_compiler.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

// The game's line in a list of known games.
std::string listed_line(const test::game_folder& game, const std::string& title) {
    // The buffer holds "0x", the eight digits of a 32-bit sum and the closing zero, eleven bytes
    // at most.
    char sum[16];
    std::snprintf(sum, sizeof sum, "0x%x", sum_of_game(game.path())->sum);
    return std::string(sum) + " 0x2917 " + title + "\n";
}

TEST(WindowTitle, NamesTheListedGameElseItsIdElseItsFolder) {
    start_fresh();
    test::temp_dir home;
    test::scoped_env config_env{"XDG_CONFIG_HOME", home.str() + "/config"};
    test::game_folder listed, unlisted;
    // The words are all that tells the two games' content apart: both get the same logic, and with
    // equal sums the listed line would fit both.
    listed.add_words({{"listed", 1}});
    unlisted.add_words({{"unlisted", 2}});
    for (auto* game : {&listed, &unlisted}) game->add_resource(RES_LOGIC, 0, assemble_logic("return"));
    home.write("config/korvel/korvel.conf", listed_line(listed, "[a] Lantern H\xc3\xbcgel"));
    const std::string folder = fs::path(unlisted.path()).filename().string();
    // A listed title wins even over the id LH, an id wins over the folder's name, and the slash
    // that ends the last path must not leave that name empty.
    const struct {
        std::string game_dir;
        const char* game_id;
        std::string title;
    } cases[] = {
        {"", "", "Korvel"},
        {listed.path(), "", "Korvel \u2014 Lantern H\xc3\xbcgel"},
        {listed.path(), "LH", "Korvel \u2014 Lantern H\xc3\xbcgel"},
        {unlisted.path(), "QUEST", "Korvel \u2014 QUEST"},
        {unlisted.path(), "", "Korvel \u2014 " + folder},
        {unlisted.path() + "/", "", "Korvel \u2014 " + folder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.game_dir + " id " + c.game_id);
        state.game_dir = c.game_dir;
        // strncpy fills the rest of the field with zeros, so the empty id of the fifth case wipes
        // out the QUEST of the fourth.
        std::strncpy(state.game_id, c.game_id, sizeof state.game_id - 1);
        EXPECT_EQ(window_title(), c.title);
    }
    start_fresh();
}

}  // namespace
}  // namespace korvel
