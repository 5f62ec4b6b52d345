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
#include "support/state_file.h"
#include "support/temp_dir.h"
#include "support/v3_folder.h"

namespace korvel {
namespace {

using test::bytes;

// A line drawn back and forth: long enough for LZW to make it smaller.
bytes picture() {
    // The body repeats one four-byte group twenty times, which is the repetition LZW needs. With
    // three bytes in front and the closing 0xFF, the picture is 3 + 80 + 1 = 84 bytes long.
    bytes p = {0xF0, 0x01, 0xF6};
    for (int k = 0; k < 20; ++k) p.insert(p.end(), {0x10, 0x10, 0x40, 0x40});
    p.push_back(0xFF);
    return p;
}
const bytes PICTURE = picture();

// Fills the folder with four resources (logic 0, pictures 0 and 1, sound 0) plus items and words,
// and returns the same reference, so the call can sit inside a v3_folder constructor. The id
// becomes message 1, which set.game.id names, and may be empty. Tests below rely on this content,
// for example on the count of four and on sound 1 being free.
test::game_folder& small_game(test::game_folder& game, const std::string& id) {
    game.add_resource(RES_LOGIC, 0,
                      assemble_logic("set.game.id 1\nreturn\nmessage 1 \"" + id + "\"\nmessage 2 \"" +
                                     std::string(300, 'z') + "\""));
    // Both pictures hold the same bytes, so a difference in how they are stored can come only from
    // an option that picks a picture by its number.
    game.add_resource(RES_PICTURE, 0, PICTURE);
    game.add_resource(RES_PICTURE, 1, PICTURE);
    // Two hundred equal bytes shrink well, so a compressed sound shows two different lengths in
    // its header.
    game.add_resource(RES_SOUND, 0, bytes(200, 0x11));
    game.add_objects({{"key", 1}});
    game.add_words({{"look", 20}});
    return game;
}

TEST(AgiPack, HelpSaysHowToCallIt) {
    test::temp_dir home;
    const auto run = test::run_agi_pack({"--help"}, home.str());
    EXPECT_EQ(run.status, 0);
    // With position 0, rfind can match only at the very start, so anything printed ahead of the
    // usage line fails here.
    EXPECT_EQ(run.output.rfind("usage: agi-pack [OPTIONS] GAME_FOLDER OUT_FOLDER\n", 0), 0u) << run.output;
}

TEST(AgiPack, RefusesCommandLinesItCannotFollow) {
    test::game_folder game;
    small_game(game, "GAME");
    test::temp_dir home;
    const std::string out = home.file("out");
    // The rows cover bad values, a missing value, an unknown option, and too few or too many
    // folders. The last row has a correct command line, but its game folder is the home folder,
    // which holds no logdir.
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
        // A refused call must not have created its output folder. The rows share one path, so a
        // row that did create it would make the later rows fail too.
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
    // The default-constructed iterator is the end of the listing, so this counts the entries: one
    // means that nothing was added beside notes.txt.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.file("out")), {}), 1);

    std::filesystem::create_directories(home.file("empty"));
    // A folder that exists already is accepted as long as it is empty; GAMEDIR then takes its
    // prefix from the id GAME.
    EXPECT_EQ(test::run_agi_pack({game.path(), home.file("empty")}, home.str()).status, STATUS_OK);
    EXPECT_TRUE(std::filesystem::exists(home.file("empty/GAMEDIR")));
}

// The prefix is the game's id when it can name files.
TEST(AgiPack, PrefixComesFromTheGameId) {
    // The suffix follows the case of the id, as in QUESTDIR and sqdir. An id with a space and an
    // empty id both fall back to the prefix KV.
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
    // The expected letters are indexed in step with the resources array below. In the first row
    // the pictures are asked to be both compressed and nibble-packed, and the nibble packing wins:
    // "nnc".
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
        // Resources are loaded into the global state of this process, so what one row loaded must
        // not be there for the next to find.
        start_fresh();
        pack::pack_options options;
        // The defaults are dropped first, so a row gets just the types it names. "none" matches no
        // branch below and leaves the list empty.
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
        // The raw volume is read beside the loader, because loading undoes the storage that this
        // test wants to see. The offsets used below index this one file, so the three resources
        // have to lie in volume 0.
        const bytes volume = game.read("KQVOL.0");
        const std::pair<int, int> resources[] = {{RES_PICTURE, 0}, {RES_PICTURE, 1}, {RES_SOUND, 0}};
        for (size_t k = 0; k < 3; ++k) {
            const auto [type, number] = resources[k];
            const size_t at = directory_entry(type, number)->vol_offset;
            const byte_view head(volume.data() + at, VOL_HEADER_SIZE_V3);
            // The flag in byte 2 is tested first, since a nibble-packed picture is marked there
            // whatever its lengths are. Without the flag, the two lengths at bytes 3 and 5 decide:
            // equal means stored as it was, different means compressed.
            const char how = head.u8(2) & VOL_NOT_COMPRESSED ? 'n' : head.le16(3) == head.le16(5) ? 's' : 'c';
            EXPECT_EQ(how, c.expected[k]) << c.compress << " / " << c.nibble << ": resource " << k;
            ASSERT_EQ(load_resource(type, number), STATUS_OK);
        }
        // However a picture was stored, loading must give back the original bytes followed by
        // RESOURCE_PADDING zeros, so one expected buffer serves both pictures in every row.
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
    // Asking for two volumes gives KQVOL.0 and KQVOL.1 and no third. LOGDIR must be gone too, as a
    // version 3 game keeps its directories together in KQDIR.
    EXPECT_FALSE(std::filesystem::exists(game.file("KQVOL.2")));
    EXPECT_FALSE(std::filesystem::exists(game.file("LOGDIR")));
}

// Real games ship directory entries that lead past the end of a volume or
// into a volume that is not there, and play, since they never load them:
// every readable resource is packed, the others are left out with a line
// each, and the copy plays as the original.
TEST(AgiPack, LeavesOutWhatTheDirectoryPointsPastAndPacksTheRest) {
    test::game_folder game;
    small_game(game, "KQ");
    // This takes the place of the logic 0 that small_game added, so the game still has four
    // readable resources. Variable 31 counts the runs of the logic, and load.sound makes play
    // reach a good sound that sits beside the bad entries.
    game.add_resource(RES_LOGIC, 0, assemble_logic("load.sound 0\nassignn 30 7\nincrement 31\nreturn"));
    // Measured after the last resource is added; taken earlier, the offset built from it could
    // fall inside the volume.
    const size_t volume_end = test::read_file(game.file("vol.0")).size();
    const std::string directory = test::read_file(game.file("snddir"));
    test::bytes sounds(directory.begin(), directory.end());
    const uint32_t past_the_end = uint32_t(volume_end + 40000);
    // A directory entry is three bytes: the volume in the top four bits, the offset in the other
    // twenty. The offset here is small enough to leave the top bits 0, which means vol.0; 41000,
    // for instance, is written 00 A0 28. Appended behind sound 0, it becomes sound 1.
    sounds.insert(sounds.end(), {uint8_t(past_the_end >> 16), uint8_t(past_the_end >> 8), uint8_t(past_the_end)});
    sounds.insert(sounds.end(), {0x30, 0x00, 0x10});  // vol.3, which the game does not have
    game.add_file("snddir", sounds);

    test::temp_dir home;
    const std::string packed = home.file("packed");
    const auto run = test::run_agi_pack({game.path(), packed}, home.str());
    ASSERT_EQ(run.status, STATUS_OK) << run.output;
    EXPECT_NE(run.errors.find("agi-pack: warning: " + game.path() + ": sound 1 (offset " +
                              std::to_string(past_the_end) + " of vol.0): no resource header there; left out\n"),
              std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("agi-pack: warning: " + game.path() + ": sound 2 (offset 16 of vol.3): vol.3 is missing; left out\n"),
              std::string::npos)
        << run.errors;
    // The total counts logic 0, two pictures and sound 0. The two bad entries are reported apart
    // from it, and the run still ends with STATUS_OK.
    EXPECT_NE(run.output.find("4 resources ("), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(", 2 left out (unreadable)\n"), std::string::npos) << run.output;

    nlohmann::json states[2];
    // Round 0 plays the original and round 1 the packed copy, with the same ticks and seed, so
    // that a difference in the states comes from the packing.
    for (int k = 0; k < 2; ++k) {
        const std::string state_file = home.file("state" + std::to_string(k) + ".json");
        const auto played = test::run_korvel({"--headless", "--ticks", "20", "--seed", "1", "--state", state_file,
                                              k == 0 ? game.path() : packed},
                                             home.str());
        ASSERT_EQ(played.status, STATUS_OK) << played.output;
        states[k] = test::read_state(state_file);
    }
    EXPECT_EQ(test::state_var(states[1], 31), test::state_var(states[0], 31));
    // Equal counters would also be found if neither game ran its logic, so the count must be above
    // zero as well.
    EXPECT_GT(test::state_var(states[1], 31), 0);
    EXPECT_EQ(test::without_console(states[1]), test::without_console(states[0]));
}

}  // namespace
}  // namespace korvel
