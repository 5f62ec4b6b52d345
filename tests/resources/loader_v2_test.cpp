/*
 * Tests the version 2 loader on small game folders built for each case. The loading tests point
 * state.game_dir at a folder, let init() decode its directory files into the shared state, and
 * then call load(), which finds a resource through its decoded entry and copies the data from the
 * volume into the record of its type. Results are read back from that state, and failures also
 * from the loader's failure text and the console history.
 */
#include <gtest/gtest.h>

#include "console/console.h"
#include "core/context.h"
#include "core/game_state.h"
#include "core/status.h"
#include "resources/resource_loader.h"
#include "support/fresh_start.h"
#include "support/game_folder.h"

namespace korvel {
namespace {

using test::bytes;
using test::game_folder;
using test::name_case;

// A view of one loop holding one 1x1 cel.
const bytes ONE_PIXEL_VIEW = {0x01, 0x01, 0x01, 0x00, 0x00, 0x07, 0x00, 0x01,
                              0x03, 0x00, 0x01, 0x01, 0x0F, 0x41, 0x00};

// A loaded buffer carries RESOURCE_PADDING zero bytes after its data, so an expected value needs
// the same tail to compare equal. The length in the directory entry leaves the padding out.
bytes padded(bytes data) {
    data.resize(data.size() + RESOURCE_PADDING, 0);
    return data;
}

class LoaderV2 : public ::testing::Test {
protected:
    void SetUp() override { start_fresh(); }
    // Has to return void because ASSERT_EQ leaves the function it stands in. A failure therefore
    // ends use() but not the test that called it.
    void use(const game_folder& game) {
        state.game_dir = game.path();
        ASSERT_EQ(v2_loader().init(), STATUS_OK);
    }
};

TEST_F(LoaderV2, DecodesDirectoryEntries) {
    game_folder game;
    // The high nibble of the first byte is the volume and the other 20 bits are the offset, high
    // byte first: 10 00 10 gives volume 1, offset 0x00010. Three FF bytes mean that there is no
    // resource.
    game.add_file("logdir", {0x10, 0x00, 0x10, 0xFF, 0xFF, 0xFF});
    use(game);
    EXPECT_EQ(state.dir_logic[0].volume, 1);
    EXPECT_EQ(state.dir_logic[0].vol_offset, 0x10u);
    EXPECT_EQ(state.dir_logic[1].vol_offset, NO_RESOURCE_OFFSET);
    // The file holds two entries only. All the numbers after them must still be filled in as
    // absent, with volume 255, and not left at zero, which would read as volume 0, offset 0.
    for (int k = 2; k < 256; ++k) {
        EXPECT_EQ(state.dir_logic[k].volume, 255) << k;
        EXPECT_EQ(state.dir_logic[k].vol_offset, NO_RESOURCE_OFFSET) << k;
    }
    EXPECT_NE(console_history().find("Loading directory: " + game.file("logdir") + "\n"), std::string::npos);
}

// Seven bytes are two whole entries and one byte left over at offset 6. 771 bytes are 257 entries,
// of which the last, at 256 * 3 = 768, has no number to go to.
TEST_F(LoaderV2, IgnoresAnIncompleteGroupAndEntriesPast255) {
    struct directory_case {
        size_t file_length;
        int entries_read;
        const char* warning;
    } cases[] = {
        {7, 2, "ends inside an entry at offset 6"},
        {771, 256, "those from offset 768 on are ignored"},
    };
    for (const auto& c : cases) {
        start_fresh();
        game_folder game;
        bytes dir(c.file_length, 0x00);
        // Each entry's offset is its own number, so an entry decoded into the wrong place shows
        // up. The bound i + 2 keeps the write inside the file when the last group is incomplete.
        for (size_t i = 0; i + 2 < dir.size(); i += 3) dir[i + 2] = uint8_t(i / 3);  // volume 0, offset k
        game.add_file("picdir", dir);
        use(game);
        for (int k = 0; k < 256; ++k)
            EXPECT_EQ(state.dir_pic[k].vol_offset, k < c.entries_read ? uint32_t(k & 0xFF) : NO_RESOURCE_OFFSET) << k;
        EXPECT_NE(console_history().find(c.warning), std::string::npos) << console_history();
        EXPECT_NE(console_history().find(game.file("picdir")), std::string::npos);
    }
}

TEST_F(LoaderV2, InitFailsWithoutADirectory) {
    game_folder game;
    game.remove_file("viewdir");
    state.game_dir = game.path();
    EXPECT_EQ(v2_loader().init(), STATUS_FILE);
}

TEST_F(LoaderV2, DetectWantsAllFourDirectories) {
    // The empty string stands for the complete folder, from which nothing is removed. The other
    // names each take away one directory, since a single missing one is enough to refuse the game.
    for (const char* missing : {"", "logdir", "picdir", "viewdir", "snddir"}) {
        game_folder game(name_case::upper);
        if (*missing) game.remove_file(game.game_name(missing));
        start_fresh();
        const int status = v2_loader().detect(game.path());
        // The folder is recorded whether or not a game is found in it.
        EXPECT_EQ(state.game_dir, game.path());
        if (*missing) {
            EXPECT_EQ(status, STATUS_NO_GAME) << missing;
        } else {
            EXPECT_EQ(v2_loader().version, 0x2917);
        }
    }
}

struct load_case {
    int type;
    int volume;
};

class LoadResource : public LoaderV2, public ::testing::WithParamInterface<load_case> {};

// The record a resource of each type is loaded into (logics are their
// decoder's business once read).
const resource_buffer& loaded_data(int type, int n) {
    // The default branch serves pictures, so any type without a case of its own also gets the
    // picture of that number.
    switch (type) {
        case RES_SOUND: return state.sounds[n].data;
        case RES_VIEW: return state.views[n].resource;
        default: return state.pictures[n].data;
    }
}

TEST_P(LoadResource, ReadsTheDataWithPaddingFromItsVolume) {
    const load_case c = GetParam();
    // Volume 1 is paired with upper-case file names, so both spellings are covered by the three
    // cases.
    game_folder game(c.volume == 1 ? name_case::upper : name_case::lower);
    // For the case in volume 0 this puts the wanted resource at an offset other than zero, so the
    // load has to use the offset in the directory.
    game.add_resource(c.type, 200, {0xAA, 0xBB}, 0);  // something before it in vol.0
    game.add_resource(c.type, 7, ONE_PIXEL_VIEW, c.volume);
    use(game);
    EXPECT_EQ(v2_loader().load(c.type, 7), STATUS_OK);
    EXPECT_TRUE(directory_entry(c.type, 7)->entry_flags & ENTRY_LOADED);
    EXPECT_EQ(loaded_data(c.type, 7), padded(ONE_PIXEL_VIEW));
    EXPECT_EQ(directory_entry(c.type, 7)->length, ONE_PIXEL_VIEW.size());
}

INSTANTIATE_TEST_SUITE_P(EveryType, LoadResource,
                         ::testing::Values(load_case{RES_PICTURE, 0}, load_case{RES_VIEW, 1},
                                           load_case{RES_SOUND, 2}));

TEST_F(LoaderV2, ReadLogicStartsAtScanStart) {
    game_folder game;
    game.add_resource(RES_LOGIC, 3, {0x01, 0x00, 0x00, 0x00, 0x00, 0x00});
    use(game);
    // A position other than the start, so that the load has to move ip to 2, just after the first
    // two bytes of the logic.
    state.logics[3].ip = 40;
    v2_loader().load(RES_LOGIC, 3);
    EXPECT_EQ(state.dir_logic[3].length, 6u);
    EXPECT_EQ(state.logics[3].scan_start, 2);
    EXPECT_EQ(state.logics[3].ip, 2);
}

TEST_F(LoaderV2, LoadedLogicOnlyGoesBackToScanStart) {
    game_folder game;
    game.add_file("logdir", {0x00, 0x00, 0x00});  // vol.0 does not even exist
    use(game);
    // Set by hand, without a load. The loader must trust the flag and only copy scan_start to ip,
    // 40 becoming 9.
    state.dir_logic[0].entry_flags |= ENTRY_LOADED;
    state.logics[0].scan_start = 9;
    state.logics[0].ip = 40;
    EXPECT_EQ(v2_loader().load(RES_LOGIC, 0), STATUS_OK);
    EXPECT_EQ(state.logics[0].ip, 9);
    // Trying to open the missing volume would have marked the entry absent, as the MissingVolume
    // case below shows. An unchanged offset proves that no read was tried.
    EXPECT_EQ(state.dir_logic[0].vol_offset, 0u);
}

TEST_F(LoaderV2, AlreadyLoadedPictureIsNotReadAgain) {
    game_folder game;
    game.add_resource(RES_PICTURE, 1, {0x01});
    use(game);
    ASSERT_EQ(v2_loader().load(RES_PICTURE, 1), STATUS_OK);
    // With the volume gone, the second load can only succeed from the data already in memory.
    game.remove_file("vol.0");
    EXPECT_EQ(v2_loader().load(RES_PICTURE, 1), STATUS_OK);
    EXPECT_EQ(state.pictures[1].data, padded({0x01}));
}

// One load that must fail. An empty failure text means that the loader leaves its text empty, and
// the console is then not searched.
struct bad_load_case {
    const char* name;
    int type;
    int number;
    bool marked_absent;  // later loads fail at once
    const char* failure;  // why, as the loader tells it and the console shows it; {} is the game folder
};

// Replaces the first {} only, and returns a text without one unchanged. The folder's path is known
// only while the test runs, so the table of cases cannot hold it.
std::string with_folder(std::string text, const std::string& folder) {
    if (const size_t at = text.find("{}"); at != std::string::npos) text.replace(at, 2, folder);
    return text;
}

class BadLoad : public LoaderV2, public ::testing::WithParamInterface<bad_load_case> {};

// Picture 0: in vol.1, which is missing. Picture 1: bad signature.
// Picture 2: data cut short. Picture 3: offset past the end of vol.0.
// Picture 4: header cut short. Picture 5: not in the directory.
TEST_P(BadLoad, FailsWithStatus6AndALogLine) {
    const bad_load_case c = GetParam();
    game_folder game;
    game.add_file("vol.0", {0x34, 0x12, 0x00, 0x01, 0x00, 0xEE,         // 0: signature 3412
                            0x12, 0x34, 0x00, 0x0A, 0x00, 0x01, 0x02,   // 6: 10 bytes wanted, 2 there
                            0x12, 0x34});                                // 13: header cut short
    // Entry by entry: volume 1 offset 0, then volume 0 at offsets 0, 6, 0x100 and 13, then absent.
    // Volume 0 is 6 + 7 + 2 = 15 bytes long, so 0x100 lies past its end, while 13 leaves two bytes
    // of a header.
    game.add_file("picdir", {0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x00, 0x01, 0x00,
                             0x00, 0x00, 0x0D, 0xFF, 0xFF, 0xFF});
    use(game);
    // Both are emptied after use(), because init() writes to the console and the loader object
    // outlives a single test. Otherwise older text could be taken for the result of this load.
    ctx().console.store = console_store{};
    v2_loader().failure.clear();
    EXPECT_EQ(v2_loader().load(c.type, c.number), STATUS_RESOURCE);
    const std::string failure = with_folder(c.failure, game.path());
    EXPECT_EQ(v2_loader().failure, failure);
    if (!failure.empty()) {
        EXPECT_NE(console_history().find("Error: " + failure + "\n"), std::string::npos) << console_history();
    }
    if (std::string(c.failure).find("bad signature") != std::string::npos) {
        EXPECT_NE(console_history().find("Error: bad signature 3412\n"), std::string::npos) << console_history();
    }
    // Number 256 and the unknown type have no picture record or entry to look at.
    if (c.type != RES_PICTURE || c.number > 255) return;
    EXPECT_TRUE(state.pictures[c.number].data.empty());
    EXPECT_FALSE(state.dir_pic[c.number].entry_flags & ENTRY_LOADED);
    // A missing volume or an offset past its end replaces the offset with NO_RESOURCE_OFFSET. A
    // bad signature or data cut short leaves it as it was, so a later load reads the volume again.
    EXPECT_EQ(state.dir_pic[c.number].vol_offset == NO_RESOURCE_OFFSET, c.marked_absent);
}

// The last argument names each test after its case. GoogleTest accepts only letters, digits and
// underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLoad,
    ::testing::Values(
        bad_load_case{"MissingVolume", RES_PICTURE, 0, true, "picture 0: {}/VOL.1: missing"},
        bad_load_case{"BadSignature", RES_PICTURE, 1, false,
                      "picture 1: bad signature 3412 at offset 00000 of {}/vol.0"},
        bad_load_case{"DataCutShort", RES_PICTURE, 2, false,
                      "picture 2: {}/vol.0 ends inside the resource at offset 00006 (10 bytes wanted)"},
        bad_load_case{"OffsetPastTheEnd", RES_PICTURE, 3, true,
                      "picture 3: missing from the volume (offset 00100 lies past the end of {}/vol.0)"},
        bad_load_case{"HeaderCutShort", RES_PICTURE, 4, false,
                      "picture 4: {}/vol.0 ends inside the resource header at offset 0000d"},
        bad_load_case{"NotInDirectory", RES_PICTURE, 5, true, "picture 5: not in the game's directory"},
        bad_load_case{"NumberAbove255", RES_PICTURE, 256, true, ""},
        bad_load_case{"UnknownType", 5, 0, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The pointers are compared, not the contents, because callers change the entries through them. A
// number above 255 or an unknown type gives null.
TEST_F(LoaderV2, DirectoryEntryCoversTheFourTypes) {
    EXPECT_EQ(directory_entry(RES_LOGIC, 4), &state.dir_logic[4]);
    EXPECT_EQ(directory_entry(RES_SOUND, 4), &state.dir_sound[4]);
    EXPECT_EQ(directory_entry(RES_VIEW, 4), &state.dir_view[4]);
    EXPECT_EQ(directory_entry(RES_PICTURE, 255), &state.dir_pic[255]);
    EXPECT_EQ(directory_entry(RES_PICTURE, 256), nullptr);
    EXPECT_EQ(directory_entry(0, 0), nullptr);
}

}  // namespace
}  // namespace korvel
