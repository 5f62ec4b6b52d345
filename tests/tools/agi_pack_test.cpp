// agi-pack's command line, the folders it refuses, and what its options
// make of a small game.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/status.h"
#include "driver/program.h"
#include "pack.h"
#include "resources/loader_v3.h"
#include "resources/resource_access.h"
#include "resources/resource_loader.h"
#include "support/fresh_start.h"
#include "support/game_folder.h"
#include "logic_compiler.h"
#include "support/run_korvel.h"
#include "support/temp_dir.h"
#include "support/v3_folder.h"

namespace korvel {
namespace {

using test::bytes;

// A line drawn back and forth: long enough for LZW to make it smaller.
bytes picture() {
    bytes p = {0xF0, 0x01, 0xF6};
    for (int k = 0; k < 20; ++k) p.insert(p.end(), {0x10, 0x10, 0x40, 0x40});
    p.push_back(0xFF);
    return p;
}
const bytes PICTURE = picture();

test::game_folder& small_game(test::game_folder& game, const std::string& id) {
    game.add_resource(RES_LOGIC, 0,
                      assemble_logic("set.game.id 1\nreturn\nmessage 1 \"" + id + "\"\nmessage 2 \"" +
                                     std::string(300, 'z') + "\""));
    game.add_resource(RES_PICTURE, 0, PICTURE);
    game.add_resource(RES_PICTURE, 1, PICTURE);
    game.add_resource(RES_SOUND, 0, bytes(200, 0x11));
    game.add_objects({{"key", 1}});
    game.add_words({{"look", 20}});
    return game;
}

TEST(AgiPack, HelpSaysHowToCallIt) {
    test::temp_dir home;
    const auto run = test::run_agi_pack({"--help"}, home.str());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output.rfind("usage: agi-pack [OPTIONS] GAME_FOLDER OUT_FOLDER\n", 0), 0u) << run.output;
}

TEST(AgiPack, RefusesCommandLinesItCannotFollow) {
    test::game_folder game;
    small_game(game, "GAME");
    test::temp_dir home;
    const std::string out = home.file("out");
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--prefix", "../up", game.path(), out}, "agi-pack: --prefix: \"../up\" is not a value it takes\n"},
        {{"--prefix", "TOOLONGNAME", game.path(), out}, "agi-pack: --prefix: \"TOOLONGNAME\" is not a value it takes\n"},
        {{"--volumes", "16", game.path(), out}, "agi-pack: --volumes: \"16\" is not a value it takes\n"},
        {{"--compress", "maps", game.path(), out}, "agi-pack: --compress: \"maps\" is not a value it takes\n"},
        {{"--nibble", "1,,2", game.path(), out}, "agi-pack: --nibble: \"1,,2\" is not a value it takes\n"},
        {{"--volumes"}, "agi-pack: --volumes: the value is missing\n"},
        {{"--fast", game.path(), out}, "agi-pack: --fast: no such option\n"},
        {{game.path()}, "agi-pack: the output folder is missing\n"},
        {{game.path(), out, "more"}, "agi-pack: more: one folder too many\n"},
        {{home.str(), out}, "no version 2 game here (logdir is missing)\n"},
    };
    for (const auto& c : cases) {
        const auto run = test::run_agi_pack(c.args, home.str());
        EXPECT_EQ(run.status, STATUS_NO_GAME) << c.error;
        EXPECT_NE(run.errors.find(c.error), std::string::npos) << run.errors;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.error;
    }
}

TEST(AgiPack, WritesOnlyIntoANewOrEmptyFolder) {
    test::game_folder game;
    small_game(game, "GAME");
    test::temp_dir home;
    const std::string kept = home.write("out/notes.txt", "mine");
    const auto refused = test::run_agi_pack({game.path(), home.file("out")}, home.str());
    EXPECT_EQ(refused.status, STATUS_FILE);
    EXPECT_NE(refused.errors.find(home.file("out") + ": the folder is not empty"), std::string::npos) << refused.errors;
    EXPECT_EQ(test::read_file(kept), "mine");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.file("out")), {}), 1);

    std::filesystem::create_directories(home.file("empty"));
    EXPECT_EQ(test::run_agi_pack({game.path(), home.file("empty")}, home.str()).status, STATUS_OK);
    EXPECT_TRUE(std::filesystem::exists(home.file("empty/GAMEDIR")));
}

// The prefix is the game's id when it can name files.
TEST(AgiPack, PrefixComesFromTheGameId) {
    const struct {
        const char* id;
        const char* directory;
    } cases[] = {{"QUEST", "QUESTDIR"}, {"sq", "sqdir"}, {"A B", "KVDIR"}, {"", "KVDIR"}};
    for (const auto& c : cases) {
        test::game_folder v2;
        test::v3_folder game(small_game(v2, c.id));
        ASSERT_EQ(game.status(), STATUS_OK) << game.report().error;
        EXPECT_TRUE(std::filesystem::exists(game.file(c.directory))) << c.id;
    }
}

// The header of each resource says how it was stored.
TEST(AgiPack, OptionsChooseHowEachResourceIsStored) {
    const struct {
        const char* compress;
        const char* nibble;
        // picture 0, picture 1, sound 0: 'n' nibble-packed, 'c' compressed, 's' stored
        const char* expected;
    } cases[] = {
        {"all", "all", "nnc"},
        {"none", "none", "sss"},
        {"sound", "1", "snc"},
        {"picture,logic", "none", "ccs"},
    };
    for (const auto& c : cases) {
        start_fresh();
        pack::pack_options options;
        options.compress.clear();
        if (std::string(c.compress) == "all") options.compress = {RES_LOGIC, RES_SOUND, RES_VIEW, RES_PICTURE};
        if (std::string(c.compress) == "sound") options.compress = {RES_SOUND};
        if (std::string(c.compress) == "picture,logic") options.compress = {RES_PICTURE, RES_LOGIC};
        options.nibble_all = std::string(c.nibble) == "all";
        if (std::string(c.nibble) == "1") options.nibble_pictures = {1};
        test::game_folder v2;
        test::v3_folder game(small_game(v2, "KQ"), options);
        ASSERT_EQ(game.status(), STATUS_OK) << game.report().error;
        const std::string folder = game.path();
        ASSERT_EQ(detect_game(&folder), STATUS_OK);
        ASSERT_EQ(current_loader()->init(), STATUS_OK);
        const bytes volume = game.read("KQVOL.0");
        const std::pair<int, int> resources[] = {{RES_PICTURE, 0}, {RES_PICTURE, 1}, {RES_SOUND, 0}};
        for (size_t k = 0; k < 3; ++k) {
            const auto [type, number] = resources[k];
            const size_t at = directory_entry(type, number)->vol_offset;
            const byte_view head(volume.data() + at, VOL_HEADER_SIZE_V3);
            const char how = head.u8(2) & VOL_NOT_COMPRESSED ? 'n' : head.le16(3) == head.le16(5) ? 's' : 'c';
            EXPECT_EQ(how, c.expected[k]) << c.compress << " / " << c.nibble << ": resource " << k;
            ASSERT_EQ(load_resource(type, number), STATUS_OK);
        }
        bytes expected = PICTURE;
        expected.resize(PICTURE.size() + RESOURCE_PADDING, 0);
        EXPECT_EQ(state.pictures[0].data, expected) << c.compress << " / " << c.nibble;
        EXPECT_EQ(state.pictures[1].data, expected) << c.compress << " / " << c.nibble;
    }
}

TEST(AgiPack, SpreadsTheResourcesOverTheVolumesAskedFor) {
    test::game_folder v2;
    pack::pack_options options;
    options.volumes = 2;
    test::v3_folder game(small_game(v2, "KQ"), options);
    ASSERT_EQ(game.status(), STATUS_OK) << game.report().error;
    for (const char* name : {"KQDIR", "KQVOL.0", "KQVOL.1", "WORDS.TOK", "OBJECT"})
        EXPECT_TRUE(std::filesystem::exists(game.file(name))) << name;
    EXPECT_FALSE(std::filesystem::exists(game.file("KQVOL.2")));
    EXPECT_FALSE(std::filesystem::exists(game.file("LOGDIR")));
}

}  // namespace
}  // namespace korvel
