// The version 3 loader on folders written by agi-pack's packer, and on
// combined directories and volume headers broken by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "console/console.h"
#include "core/context.h"
#include "core/game_state.h"
#include "core/status.h"
#include "driver/program.h"
#include "logic/logic.h"
#include "resources/loader_v3.h"
#include "resources/resource_access.h"
#include "resources/resource_loader.h"
#include "support/fresh_start.h"
#include "support/game_folder.h"
#include "logic_compiler.h"
#include "support/run_korvel.h"
#include "support/state_file.h"
#include "support/v3_folder.h"
#include "support/view_builder.h"

namespace korvel {
namespace {

using test::bytes;
using test::game_folder;
using test::v3_folder;

// Matches any part of the history. Callers that care about the end of a line include the newline
// in the text.
bool console_has(const std::string& text) { return console_history().find(text) != std::string::npos; }

bytes padded(bytes data) {
    data.resize(data.size() + RESOURCE_PADDING, 0);
    return data;
}

// The repeated phrases give the compressor something to shorten. Tests that need a compressed
// logic or view depend on this text being stored smaller than it is.
const std::string LONG_TEXT = "The well is deep, the well is dark, the well is deep and the well is dark.";
// Lines and a fill in colours 1 and 2, with the end code.
const bytes PICTURE = {0xF0, 0x01, 0xF6, 0x10, 0x10, 0x40, 0x40, 0xF2, 0x02, 0xF8, 0x20, 0x30, 0xFF};

// One loop of one small cel. Nearly all of its size is the description, which is what makes the
// view compress.
bytes compressible_view() {
    test::view_plan plan;
    plan.cels = {test::pixel_cel({"4444", "4444", "4444"}, 0x0F)};
    plan.loops = {{0}};
    plan.description = LONG_TEXT;
    return test::build_view(plan);
}

// A game of every kind of resource: logic 0 and the view compress well,
// logic 1 is too small to gain from it, the picture is nibble-packed.
game_folder& sample_game(game_folder& v2) {
    // Fills the folder it is given and returns the same one, so the call can stand directly in the
    // constructor of a v3_folder. The caller keeps ownership.
    v2.add_resource(RES_LOGIC, 0, assemble_logic("print 1\nreturn\nmessage 1 \"" + LONG_TEXT + "\""));
    v2.add_resource(RES_LOGIC, 1, assemble_logic("return\nmessage 1 \"Hi\""));
    v2.add_resource(RES_PICTURE, 0, PICTURE);
    v2.add_resource(RES_VIEW, 0, compressible_view());
    return v2;
}

pack::pack_options prefixed(const std::string& prefix) {
    pack::pack_options options;
    options.prefix = prefix;
    return options;
}

// Gives each test fresh state, an empty console and a home folder of its own. Tests pack a version
// 2 folder into a version 3 one, call use() on the result and then load resources through the
// loader that detection chose.
class LoaderV3 : public ::testing::Test {
protected:
    void SetUp() override {
        start_fresh();
        ctx().console.store = console_store{};
    }
    // Detects and reads the directory of the folder.
    void use(const std::string& folder) {
        // The order matters: detection chooses the current loader and sets the file prefix, and
        // init() needs both to find the combined directory.
        ASSERT_EQ(detect_game(&folder), STATUS_OK) << console_history();
        ASSERT_EQ(current_loader()->format, 3);
        ASSERT_EQ(current_loader()->init(), STATUS_OK);
    }

    // Must stay ahead of the two variables below. Members are built in the order they are
    // declared, and both take their value from home; they are also destroyed before it.
    test::temp_dir home;
    test::scoped_env home_env{"HOME", home.str()};
    test::scoped_env config_env{"XDG_CONFIG_HOME", home.str() + "/config"};
};

TEST_F(LoaderV3, ReadsEveryKindOfResource) {
    game_folder v2;
    v3_folder game(sample_game(v2), prefixed("abc"));
    ASSERT_EQ(game.status(), STATUS_OK) << game.report().error;
    use(game.path());
    EXPECT_STREQ(state.file_prefix, "abc");

    ASSERT_EQ(load_resource(RES_LOGIC, 0), STATUS_OK);
    EXPECT_NE(state.dir_logic[0].entry_flags & ENTRY_EXPANDED, 0);  // plain text, not deciphered
    EXPECT_STREQ(logic_message(state.logics[0], 1), LONG_TEXT.c_str());
    ASSERT_EQ(load_resource(RES_LOGIC, 1), STATUS_OK);
    // Equal lengths mean that the data were stored as they are, so nothing was expanded and the
    // message still has to be deciphered when it is read.
    EXPECT_EQ(state.dir_logic[1].length, state.dir_logic[1].packed_length);
    EXPECT_EQ(state.dir_logic[1].entry_flags & ENTRY_EXPANDED, 0);  // stored enciphered
    EXPECT_STREQ(logic_message(state.logics[1], 1), "Hi");

    ASSERT_EQ(load_resource(RES_PICTURE, 0), STATUS_OK);
    EXPECT_EQ(state.pictures[0].data, padded(PICTURE));
    // Packing puts the colour after F0 and the colour after F2 into a nibble each, which saves one
    // byte of the 13. The loaded data above are back at full size.
    EXPECT_LT(state.dir_pic[0].packed_length, PICTURE.size());
    ASSERT_EQ(load_resource(RES_VIEW, 0), STATUS_OK);
    EXPECT_EQ(state.views[0].resource, padded(compressible_view()));
    EXPECT_LT(state.dir_view[0].packed_length, state.dir_view[0].length);
    EXPECT_EQ(load_resource(RES_SOUND, 0), STATUS_RESOURCE);  // none in the game
}

// The prefix comes from the volume's own name, whatever the case of the
// other files.
TEST_F(LoaderV3, PrefixComesFromTheVolumeName) {
    game_folder v2;
    v3_folder game(sample_game(v2), prefixed("abc"));
    // Only the directory changes its case; the volume keeps its name. A prefix taken from the
    // directory would come out as ABC.
    std::filesystem::rename(game.file("abcdir"), game.file("ABCDIR"));
    use(game.path());
    EXPECT_STREQ(state.file_prefix, "abc");
    EXPECT_TRUE(console_has("Loading directory: " + game.file("ABCDIR") + "\n")) << console_history();
    EXPECT_EQ(load_resource(RES_VIEW, 0), STATUS_OK);
}

TEST_F(LoaderV3, AFolderWithNeitherLayoutIsNoGame) {
    game_folder v2;
    v2.add_resource(RES_LOGIC, 0, assemble_logic("return"));
    for (const char* name : {"logdir", "picdir", "viewdir", "snddir"}) v2.remove_file(name);
    const std::string folder = v2.path();  // vol.0 alone
    EXPECT_EQ(detect_game(&folder), STATUS_NO_GAME);
    // A loader can still be asked for after a failed detection, and it holds the reason.
    EXPECT_EQ(current_loader()->failure, folder + ": no AGI game here (LOGDIR, PICDIR, VIEWDIR and SNDDIR are missing)");
}

TEST_F(LoaderV3, AMissingDirectoryFailsTheLoad) {
    game_folder v2;
    v3_folder game(sample_game(v2), prefixed("abc"));
    use(game.path());
    // Removed after a first init() that succeeded, so the second one must go back to the disk and
    // not rely on what it read before. With no file to match, the message spells the name in upper
    // case.
    std::filesystem::remove(game.file("abcdir"));
    EXPECT_EQ(v3_loader().init(), STATUS_FILE);
    EXPECT_TRUE(console_has("Failed to open \"" + game.file("ABCDIR") + "\"\n")) << console_history();
}

// One combined directory, given byte by byte, and what init() must make of it. Set others_absent
// to false where present lists only a sample of the entries that are there.
struct directory_case {
    const char* name;
    bytes dir;
    // (type, number, volume, offset) of entries that are there; every other
    // entry of every type is absent.
    std::vector<std::array<uint32_t, 4>> present;
    const char* console;  // a line the console must show, or ""
    bool others_absent = true;
};

TEST_F(LoaderV3, CombinedDirectories) {
    // The header is four offsets, low byte first, for logics, pictures, views and sounds. All four
    // are 8 here, so the first three parts are empty and the sounds run from byte 8 to the end.
    bytes long_sound_part = {0x08, 0x00, 0x08, 0x00, 0x08, 0x00, 0x08, 0x00};
    // Entry k is volume 0, offset 0x100 + k, so entry 255 is 0x1FF. The 257th entry has no number
    // and must be dropped.
    for (int k = 0; k < 257; ++k) long_sound_part.insert(long_sound_part.end(), {0x00, 0x01, uint8_t(k)});
    // A part runs from its own offset to that of the next part. In the first case the offsets 8,
    // 11, 14 and 17 give each part 3 bytes, one entry. In the third case pictures start at 8 and
    // views at 14, which makes two entries, the second being the logic's bytes. Each damaged file
    // still gives STATUS_OK, with a console line telling what was wrong.
    const directory_case cases[] = {
        {"four parts",
         {0x08, 0x00, 0x0B, 0x00, 0x0E, 0x00, 0x11, 0x00, 0x00, 0x00, 0x10, 0x10, 0x00, 0x20, 0xFF, 0xFF, 0xFF,
          0x20, 0x01, 0x00},
         {{RES_LOGIC, 0, 0, 0x10}, {RES_PICTURE, 0, 1, 0x20}, {RES_SOUND, 0, 2, 0x100}},
         ""},
        {"shorter than its header", {0x08, 0x00, 0x0B}, {}, "3 bytes, too short for the directory's 8-byte header"},
        {"offsets out of order",
         {0x0B, 0x00, 0x08, 0x00, 0x0E, 0x00, 0x0E, 0x00, 0x10, 0x00, 0x20, 0x00, 0x00, 0x10},
         // The picture part runs to the view part, over the logic part.
         {{RES_LOGIC, 0, 0, 0x10}, {RES_PICTURE, 0, 1, 0x20}, {RES_PICTURE, 1, 0, 0x10}},
         "the logic directory at offset 11 comes after the picture directory at offset 8"},
        {"an offset past the end", {0x08, 0x00, 0x0B, 0x00, 0x0B, 0x00, 0x40, 0x00, 0x00, 0x00, 0x10},
         {{RES_LOGIC, 0, 0, 0x10}},
         "the sound directory's offset 64 lies past the end of the file (11 bytes)"},
        {"a sound part of more than 256 entries", long_sound_part,
         {{RES_SOUND, 0, 0, 0x100}, {RES_SOUND, 255, 0, 0x1FF}},
         "", false},
    };
    for (const auto& c : cases) {
        // The state is not reset between cases, so init() itself has to replace the entries of the
        // case before. The second case, which expects every entry absent, follows one that filled
        // three.
        ctx().console.store = console_store{};
        test::temp_dir folder;
        folder.write("kvvol.0", "");
        folder.write("KVDIR", std::string(c.dir.begin(), c.dir.end()));
        state.game_dir = folder.str();
        // Detection normally sets the prefix. It is set by hand here because init() is called
        // directly.
        std::strcpy(state.file_prefix, "kv");
        EXPECT_EQ(v3_loader().init(), STATUS_OK) << c.name;
        // Counts on the four types being consecutive numbers. With n below 256, directory_entry()
        // has an entry for each pair, so its result can be dereferenced.
        for (int type = RES_LOGIC; type <= RES_PICTURE; ++type) {
            for (int n = 0; n < 256; ++n) {
                const dir_entry& entry = *directory_entry(type, n);
                auto expected = std::find_if(c.present.begin(), c.present.end(),
                                             [&](const auto& p) { return p[0] == uint32_t(type) && p[1] == uint32_t(n); });
                if (expected == c.present.end()) {
                    if (c.others_absent) {
                        EXPECT_EQ(entry.vol_offset, NO_RESOURCE_OFFSET) << c.name << ": type " << type << " " << n;
                    }
                } else {
                    EXPECT_EQ(entry.volume, (*expected)[2]) << c.name << ": type " << type << " " << n;
                    EXPECT_EQ(entry.vol_offset, (*expected)[3]) << c.name << ": type " << type << " " << n;
                }
            }
        }
        if (*c.console) {
            EXPECT_TRUE(console_has(folder.file("KVDIR") + ": " + c.console)) << c.name << "\n" << console_history();
        }
    }
}

// One way to damage a resource and what loading it must then give. Counted from at, the header has
// the signature in bytes 0 and 1, the volume with its flag bits in byte 2, the expanded length in
// bytes 3 and 4 and the stored length in bytes 5 and 6, both low byte first. The data start at
// byte 7.
struct header_case {
    const char* name;
    int type;
    // Changes the volume; at is where the resource's header starts.
    std::function<void(bytes& volume, size_t at)> change;
    int status;
    const char* console;  // the line the console must show
};

TEST_F(LoaderV3, BrokenResourcesFailAlone) {
    // Adding 1 to byte 4 raises the expanded length by 256, more than the data give. The
    // compressed data begin with the 9-bit reset code 256, whose low byte is 0 and whose ninth bit
    // is the lowest bit of the next byte; with FF in byte 7 the code becomes 255 + 256 = 511. A
    // stored length of 3 cuts the picture off before its end code, which is only a warning.
    const header_case cases[] = {
        {"a bad signature", RES_VIEW, [](bytes& v, size_t at) { std::swap(v[at], v[at + 1]); }, STATUS_RESOURCE,
         "ACK! BAD RESOURCE!!!\nError: view 0: bad signature 3412 at offset"},
        {"a stored length past the volume", RES_VIEW, [](bytes& v, size_t at) { v[at + 5] = v[at + 6] = 0xFF; },
         STATUS_RESOURCE, "(65535 bytes stored)"},
        {"a header cut short", RES_VIEW, [](bytes& v, size_t at) { v.resize(at + 4); }, STATUS_RESOURCE,
         "Error: view 0: "},
        {"an expanded length the data do not reach", RES_VIEW, [](bytes& v, size_t at) { v[at + 4] += 1; },
         STATUS_RESOURCE, "cannot be expanded: the end code comes after"},
        {"a code that no entry has yet", RES_VIEW, [](bytes& v, size_t at) { v[at + 7] = 0xFF; }, STATUS_RESOURCE,
         "cannot be expanded: the data begin with code 511"},
        // The view decoder then reads the LZW bytes, whose first (the low
        // byte of the reset code) says the view has no loops.
        {"a compressed view marked as stored", RES_VIEW, [](bytes& v, size_t at) { v[at + 2] |= 0x80; },
         STATUS_NO_LOOPS, "bytes stored as they are, but the header says"},
        {"a nibble-packed picture cut short", RES_PICTURE, [](bytes& v, size_t at) { v[at + 5] = 3; v[at + 6] = 0; },
         STATUS_OK, "Warning: picture 0: the packed picture ends at offset 3 without its end code"},
    };
    for (const auto& c : cases) {
        start_fresh();
        ctx().console.store = console_store{};
        game_folder v2;
        v3_folder game(sample_game(v2), prefixed("abc"));
        use(game.path());
        bytes volume = game.read("abcvol.0");
        // The volume is changed after init(), which read only the directory, and before the load,
        // which opens the volume. The offset of the header comes from the decoded entry.
        c.change(volume, directory_entry(c.type, 0)->vol_offset);
        game.write("abcvol.0", volume);
        EXPECT_EQ(load_resource(c.type, 0), c.status) << c.name;
        EXPECT_TRUE(console_has(c.console)) << c.name << "\n" << console_history();
        // The rest of the game is still there.
        EXPECT_EQ(load_resource(RES_LOGIC, 0), STATUS_OK) << c.name;
        EXPECT_STREQ(logic_message(state.logics[0], 1), LONG_TEXT.c_str()) << c.name;
    }
}

// The game is played on when a view it loads cannot be expanded; the log
// names the view.
TEST_F(LoaderV3, AFlippedByteInACompressedViewIsNamedAndTheGameGoesOn) {
    game_folder v2;
    // The assignment comes after the load, so variable 30 can only become 7 if the logic carries
    // on when the load fails.
    v2.add_resource(RES_LOGIC, 0, assemble_logic("load.view 0\nassignn 30 7\nreturn"));
    v2.add_resource(RES_VIEW, 0, compressible_view());
    v2.add_objects({{"key", 1}});
    v3_folder game(v2, prefixed("abc"));
    use(game.path());
    bytes volume = game.read("abcvol.0");
    const size_t at = state.dir_view[0].vol_offset;
    // Compares the stored length with the expanded one. If they were equal the view would be
    // stored as it is, and the changed byte below would not cause an expansion error.
    ASSERT_NE(volume[at + 5] | volume[at + 6] << 8, volume[at + 3] | volume[at + 4] << 8);  // compressed
    // Turns the first data byte, the low byte of the reset code, from 00 into FF, so the stream
    // begins with a code that no entry has.
    volume[at + VOL_HEADER_SIZE_V3] ^= 0xFF;
    game.write("abcvol.0", volume);
    const std::string log = home.file("run.log"), json = home.file("state.json");
    const auto run = test::run_korvel({"--headless", "--ticks", "5", "--log", log, "--state", json, game.path()},
                                      home.str());
    EXPECT_EQ(run.status, STATUS_OK) << run.output;
    EXPECT_NE(test::read_file(log).find("Error: view 0: the compressed data at offset"), std::string::npos)
        << test::read_file(log);
    EXPECT_EQ(test::read_state(json).at("vars").at(30), 7);  // set after the load
}

}  // namespace
}  // namespace korvel
