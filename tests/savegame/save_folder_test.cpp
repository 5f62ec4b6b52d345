// Which folder a game's saves go to: its id when that is a plain name, a
// hexadecimal form of an unsafe id, and for a game without an id (most fan
// games) a name from its content, so that no two games share one and the
// same game found elsewhere finds its saves.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/crc32.h"
#include "core/game_state.h"
#include "core/status.h"
#include "driver/program.h"
#include "resources/resource_loader.h"
#include "savegame/save_paths.h"
#include "support/fresh_start.h"
#include "support/game_folder.h"
#include "logic_compiler.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

constexpr char HOME[] = "/home/player";

std::string folder_of(const std::string& game_dir, const char* id) {
    start_fresh();
    EXPECT_EQ(detect_game(&game_dir), STATUS_OK);
    std::strncpy(state.game_id, id, sizeof state.game_id - 1);
    return game_save_folder(HOME);
}

void make_game(test::game_folder& game, const char* word) {
    game.add_resource(RES_LOGIC, 0, assemble_logic("return"));
    game.add_words({{word, 20}});
    game.add_objects({{"key", 4}});
}

// The sum of the directory files and WORDS.TOK as the game folder holds them.
uint32_t content_sum(const std::string& folder) {
    uint32_t crc = 0;
    for (const char* name : {"logdir", "picdir", "viewdir", "snddir", "words.tok"}) {
        std::ifstream in(folder + "/" + name, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        crc = crc32_update(crc, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    return crc;
}

TEST(SaveFolder, FollowsTheIdOrTheContent) {
    test::game_folder game, other;
    make_game(game, "look");
    make_game(other, "open");
    test::temp_dir copy_parent;
    const std::string copy = copy_parent.str() + "/elsewhere";
    fs::copy(game.path(), copy);

    char by_content[16];
    std::snprintf(by_content, sizeof by_content, "_%08x", unsigned(content_sum(game.path())));
    const std::string base = std::string(HOME) + "/.korvel/";
    struct folder_case {
        const char* what;
        std::string game_dir;
        const char* id;
        std::string folder;
    };
    const folder_case cases[] = {
        {"a plain id", game.path(), "SQ2", base + "SQ2"},
        {"an id with unsafe bytes", game.path(), "a/b", base + "_612f62"},
        {"no id", game.path(), "", base + by_content},
        {"no id, the same game copied elsewhere", copy, "", base + by_content},
    };
    for (const folder_case& c : cases) EXPECT_EQ(folder_of(c.game_dir, c.id), c.folder) << c.what;
    EXPECT_NE(folder_of(other.path(), ""), folder_of(game.path(), "")) << "two games without an id share a folder";
    EXPECT_NE(folder_of(game.path(), ""), base + "_") << "the folder all games without an id once shared";
}

}  // namespace
}  // namespace korvel
