// Games published as zip archives: found at the top or in a folder, in any
// letter case, read in place; and the archives that must be refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "core/bytes.h"
#include "core/game_state.h"
#include "core/status.h"
#include "driver/program.h"
#include "resources/game_archive.h"
#include "resources/resource_access.h"
#include "savegame/save_paths.h"
#include "support/fresh_start.h"
#include "support/game_folder.h"
#include "logic_compiler.h"
#include "support/run_korvel.h"
#include "support/temp_dir.h"
#include "support/v3_folder.h"
#include "support/zip_file.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
using test::bytes;

// Archive tests compare loaded picture data with these eight bytes.
const bytes PICTURE = {0xF0, 0x01, 0xF6, 0, 0, 3, 0, 0xFF};

// Makes the smallest game the tests need. Picture 3 goes into volume 1, so that there is a second
// volume file; members_of and the unpacking test read both by name.
void make_sample(test::game_folder& game) {
    game.add_resource(RES_LOGIC, 0, assemble_logic("return"));
    game.add_resource(RES_PICTURE, 3, PICTURE, 1);
    game.add_words({{"look", 20}});
    game.add_objects({{"key", 4}});
}

// Gives an empty vector when the file cannot be opened, so a wrong name shows up later as missing
// content.
bytes read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file, which lets the archive builders read a zip, patch it and write it back
// to the same path.
void write_bytes(const std::string& path, const bytes& data) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

class GameArchive : public ::testing::Test {
protected:
    void SetUp() override {
        start_fresh();
        make_sample(upper);
    }
    void TearDown() override { start_fresh(); }

    // The sum and picture 3 as the game gives them from wherever it is.
    struct seen {
        // The first failure from detection or load_game; a failing load_resource shows only as an
        // empty picture.
        int status;
        std::string game_dir;
        uint32_t crc;
        bytes picture;
    };
    static seen play(const std::string& where) {
        start_fresh();
        seen s{detect_game(&where), state.game_dir, state.crc, {}};
        if (s.status == STATUS_OK) s.status = load_game();
        if (s.status == STATUS_OK && load_resource(RES_PICTURE, 3) == STATUS_OK) s.picture = state.pictures[3].data;
        return s;
    }

    test::game_folder upper{test::name_case::upper};
    test::temp_dir out;
    // Uses out, so it must stay declared after it.
    std::string zip_path = out.str() + "/quest.zip";
};

// One way to pack the sample game, and where the game must then be found.
struct packing {
    const char* name;
    test::zip_folder_options options;
    bool version3;
    // Empty when the game is at the top of the archive, otherwise a slash and the folder name in
    // its stored letter case.
    const char* inside;  // what game_dir holds after the archive's path
};

class ArchiveLayout : public GameArchive, public ::testing::WithParamInterface<packing> {};

// The game in the archive is the game in the folder: the same sum, the
// same resource bytes.
TEST_P(ArchiveLayout, PlaysAsTheFolderDoes) {
    const packing& p = GetParam();
    // Declared outside the branch so that the converted folder still exists when it is zipped and
    // played below.
    std::optional<test::v3_folder> v3;
    std::string folder = upper.path();
    if (p.version3) {
        pack::pack_options options;
        options.prefix = "QST";
        v3.emplace(upper, options);
        ASSERT_EQ(v3->status(), 0);
        folder = v3->path();
    }
    ASSERT_TRUE(test::zip_folder(folder, zip_path, p.options));
    const seen from_folder = play(folder);
    ASSERT_EQ(from_folder.status, STATUS_OK);
    const seen from_zip = play(zip_path);
    ASSERT_EQ(from_zip.status, STATUS_OK) << current_loader()->failure;
    // The archive's path acts as a folder: a game under Quest in quest.zip has a game_dir ending
    // in "/quest.zip/Quest".
    EXPECT_EQ(from_zip.game_dir, zip_path + p.inside);
    EXPECT_EQ(from_zip.crc, from_folder.crc);
    EXPECT_EQ(from_zip.picture, from_folder.picture);
    // Equality with the folder alone would also hold if both gave the same wrong data, so the
    // start is checked against the source bytes. Anything after those eight bytes is left out of
    // the comparison.
    EXPECT_EQ(bytes(from_zip.picture.begin(), from_zip.picture.begin() + long(PICTURE.size())), PICTURE);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ArchiveLayout,
    ::testing::Values(packing{"AtTheTop", {}, false, ""},
                      packing{"InAFolder", {.folder = "Quest"}, false, "/Quest"},
                      packing{"InLowerCase", {.folder = "quest", .lower_case = true}, false, "/quest"},
                      packing{"Version3AtTheTop", {.folder = "", .lower_case = true}, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Patches the declared (uncompressed) size of a member in both its local
// header and its central directory entry.
void declare_size(bytes& zip, const std::string& name, uint32_t size) {
    // Writes the size in zip's little-endian order: 0xFFFFFFF0 becomes F0 FF FF FF.
    auto put32 = [&](size_t at) {
        for (int k = 0; k < 4; ++k) zip[at + size_t(k)] = uint8_t(size >> (8 * k));
    };
    // 46 bytes is the fixed part of a central directory entry, the longer of the two headers, so
    // the header fields read below lie within the buffer.
    for (size_t i = 0; i + 46 < zip.size(); ++i) {
        if (zip[i] != 'P' || zip[i + 1] != 'K') continue;
        // A local header starts with PK 3 4 and has its size at offset 22 and its name at 30.
        if (zip[i + 2] == 3 && zip[i + 3] == 4 && std::memcmp(&zip[i + 30], name.data(), name.size()) == 0) put32(i + 22);
        // A central directory entry starts with PK 1 2 and has the size at 24 and the name at 46.
        // Both places are patched so that the two records agree.
        if (zip[i + 2] == 1 && zip[i + 3] == 2 && std::memcmp(&zip[i + 46], name.data(), name.size()) == 0) put32(i + 24);
    }
}

// Replaces every copy of one member name by another of the same length.
void rename_member(bytes& zip, const std::string& from, const std::string& to) {
    // The search goes on behind the replaced text. Equal lengths matter because the zip stores
    // name lengths and offsets, which would no longer fit if bytes moved.
    for (auto at = zip.begin(); (at = std::search(at, zip.end(), from.begin(), from.end())) != zip.end();)
        at = std::copy(to.begin(), to.end(), at);
}

struct bad_archive {
    const char* name;
    std::function<void(const test::game_folder&, const std::string&)> write;
    const char* says;
    // The names in the archive's directory already show the fault, so the
    // chooser's look at them does not take the archive for a game; the
    // other faults show when it is chosen.
    bool seen_in_the_names = true;
};

std::vector<test::zip_member> members_of(const test::game_folder& game, const std::string& lead = "",
                                         bool stored = false) {
    std::vector<test::zip_member> members;
    for (const char* name : {"LOGDIR", "PICDIR", "VIEWDIR", "SNDDIR", "VOL.0", "VOL.1", "WORDS.TOK", "OBJECT"})
        members.push_back({lead + name, read_bytes(game.file(name)), false, stored});
    return members;
}

// Overwrites the middle of a stored member's bytes where they lie in the archive.
void damage_member(bytes& zip, const bytes& data) {
    const auto at = std::search(zip.begin(), zip.end(), data.begin(), data.end());
    ASSERT_NE(at, zip.end());
    std::fill(at + long(data.size() / 4), at + long(data.size() / 2), uint8_t(0x5A));
}

const bad_archive BAD_ARCHIVES[] = {
    {"Empty", [](auto&, const std::string& p) { write_bytes(p, {'P', 'K', 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}); },
     "is an empty zip archive"},
    {"NotAZip", [](auto&, const std::string& p) { write_bytes(p, {'h', 'e', 'l', 'l', 'o'}); }, "is not a zip archive"},
    {"CutShort",
     [](auto& game, const std::string& p) {
         test::write_zip(p, members_of(game));
         bytes zip = read_bytes(p);
         zip.resize(zip.size() / 2);
         write_bytes(p, zip);
     },
     "zip archive"},
    {"NoGame", [](auto&, const std::string& p) { test::write_zip(p, {{"README.TXT", {'h', 'i'}}, {"docs/", {}}}); },
     "holds no AGI game"},
    {"ClimbingName",
     [](auto& game, const std::string& p) {
         auto members = members_of(game);
         members.push_back({"../../evil.sh", {'x'}});
         test::write_zip(p, members);
     },
     "leads outside the archive: \"../../evil.sh\""},
    {"AbsoluteName",
     [](auto& game, const std::string& p) {
         auto members = members_of(game);
         members.push_back({"/tmp/evil.sh", {'x'}});
         test::write_zip(p, members);
     },
     "leads outside the archive: \"/tmp/evil.sh\""},
    {"DuplicateNames",
     [](auto& game, const std::string& p) {
         auto members = members_of(game);
         members.push_back({"WORDS.TOX", {'x'}});
         test::write_zip(p, members);
         bytes zip = read_bytes(p);
         rename_member(zip, "WORDS.TOX", "WORDS.TOK");
         write_bytes(p, zip);
     },
     "two members of the same name"},
    {"EncryptedMember",
     [](auto& game, const std::string& p) {
         auto members = members_of(game, "Q/");
         members[4].encrypted = true;
         test::write_zip(p, members);
     },
     "encrypted member \"Q/VOL.0\"", false},
    {"FourGigabytesDeclared",
     [](auto& game, const std::string& p) {
         test::write_zip(p, members_of(game));
         bytes zip = read_bytes(p);
         declare_size(zip, "VOL.0", 0xFFFFFFF0u);
         write_bytes(p, zip);
     },
     "\"VOL.0\" of 4294967280 bytes", false},
    {"NamesDifferingInCase",
     [](auto& game, const std::string& p) {
         auto members = members_of(game);
         members.push_back({"logdir", read_bytes(game.file("LOGDIR"))});
         test::write_zip(p, members);
     },
     "two members of the same name: \"LOGDIR\" and \"logdir\""},
    {"DamagedStoredMember",
     [](auto& game, const std::string& p) {
         test::write_zip(p, members_of(game, "", true));
         bytes zip = read_bytes(p);
         damage_member(zip, read_bytes(game.file("WORDS.TOK")));
         write_bytes(p, zip);
     },
     "the member \"WORDS.TOK\", which is damaged (its CRC-32 does not match", false},
    {"MemberLongerThanDeclared",
     [](auto& game, const std::string& p) {
         test::write_zip(p, members_of(game));
         bytes zip = read_bytes(p);
         declare_size(zip, "VOL.0", 4);
         write_bytes(p, zip);
     },
     "the member \"VOL.0\", which is damaged (it unpacks to more than the 4 bytes", false},
};

class BadArchive : public GameArchive, public ::testing::WithParamInterface<bad_archive> {};

// Refused with a message naming the file and the fault; nothing stays
// open and nothing is written beside the archive.
TEST_P(BadArchive, IsRefusedWithStatusThree) {
    GetParam().write(upper, zip_path);
    const seen s = play(zip_path);
    EXPECT_EQ(s.status, STATUS_NO_GAME);
    const std::string& failure = current_loader()->failure;
    EXPECT_EQ(failure.rfind(zip_path + ": ", 0), 0u) << failure;
    EXPECT_NE(failure.find(GetParam().says), std::string::npos) << failure;
    EXPECT_EQ(archive_lookup(zip_path), archive_entry::none);
    EXPECT_EQ(archive_holds_game(zip_path), !GetParam().seen_in_the_names);
    EXPECT_EQ(std::distance(fs::directory_iterator(out.str()), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, BadArchive, ::testing::ValuesIn(BAD_ARCHIVES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameArchive, TheProgramRefusesABadArchiveAndWritesNothing) {
    // Entry 4 is the archive with "../../evil.sh", run here through the real program rather than
    // through detect_game.
    BAD_ARCHIVES[4].write(upper, zip_path);
    test::temp_dir home;
    // Lies beside the archive, and the run is asked to write it, so its absence shows that the
    // program stopped before producing output.
    const std::string state_file = out.str() + "/s.json";
    const auto result = test::run_korvel({"--headless", "--ticks", "10", "--state", state_file, zip_path}, home.str());
    // The program's exit status is the same status code that detection gives.
    EXPECT_EQ(result.status, STATUS_NO_GAME);
    EXPECT_NE(result.errors.find(zip_path + ": holds a member whose name leads outside"), std::string::npos)
        << result.output;
    EXPECT_FALSE(fs::exists(state_file));
    EXPECT_FALSE(fs::exists(out.str() + "/evil.sh"));
}

// The end of the archive in its 64-bit form, as archivers write it for
// more than 65,535 members (and some always): a zip64 end record and its
// locator before an end record whose fields say to look there.
bytes with_zip64_end(const bytes& zip) {
    const size_t end = zip.size() - 22;
    const byte_view old_end(zip.data() + end, 22);
    bytes out(zip.begin(), zip.begin() + long(end));
    auto put = [&out](uint64_t value, int size) {
        for (int k = 0; k < size; ++k) out.push_back(uint8_t(value >> (8 * k)));
    };
    const uint64_t entries = old_end.le16(10);
    put(0x06064b50, 4), put(44, 8), put(45, 2), put(45, 2), put(0, 4), put(0, 4);
    put(entries, 8), put(entries, 8), put(old_end.le32(12), 8), put(old_end.le32(16), 8);
    put(0x07064b50, 4), put(0, 4), put(end, 8), put(1, 4);
    put(0x06054b50, 4), put(0, 4), put(0xFFFF, 2), put(0xFFFF, 2), put(0xFFFFFFFF, 4), put(0xFFFFFFFF, 4), put(0, 2);
    return out;
}

// Before an archive is chosen only the names in its central directory are
// looked at, in either form of the archive's end.
TEST_F(GameArchive, TheChooserReadsOnlyTheNamesOfTheDirectory) {
    const std::vector<test::zip_member> game = members_of(upper, "Quest/");
    std::vector<test::zip_member> climbing = game;
    climbing.push_back({"Quest/extra/../../../evil", {}});
    std::vector<test::zip_member> no_game = game;
    no_game.erase(no_game.begin() + 6);  // WORDS.TOK
    no_game.erase(no_game.begin() + 4);  // VOL.0
    const struct {
        const char* name;
        const std::vector<test::zip_member>& members;
        bool holds_game;
    } cases[] = {{"a game", game, true}, {"a climbing name", climbing, false}, {"no game", no_game, false}};
    for (const auto& c : cases) {
        for (const bool wide : {false, true}) {
            ASSERT_TRUE(test::write_zip(zip_path, c.members));
            if (wide) write_bytes(zip_path, with_zip64_end(read_bytes(zip_path)));
            EXPECT_EQ(archive_holds_game(zip_path), c.holds_game) << c.name << (wide ? ", zip64" : "");
        }
    }
}

// A member is unpacked once, however often it is read; a name that is not
// in the archive is missing, not read from the disk beside it (the case
// of a name is the file lookup's business, as on the disk).
TEST_F(GameArchive, MembersAreUnpackedOnceAndOnlyFromInsideTheArchive) {
    ASSERT_TRUE(test::zip_folder(upper.path(), zip_path, {.folder = "Quest", .lower_case = true}));
    // Playing the game opens the archive, which the lookups below depend on.
    ASSERT_EQ(play(zip_path).status, STATUS_OK);
    EXPECT_EQ(archive_lookup(zip_path + "/Quest/logdir"), archive_entry::file);
    EXPECT_EQ(archive_lookup(zip_path + "/Quest"), archive_entry::folder);
    // Lookup compares letter case exactly, and the members were stored in lower case, so this name
    // is missing. A path outside the archive, as on the next line, gives none instead.
    EXPECT_EQ(archive_lookup(zip_path + "/Quest/LOGDIR"), archive_entry::missing);
    EXPECT_EQ(archive_lookup(upper.file("LOGDIR")), archive_entry::none);
    std::shared_ptr<const std::vector<uint8_t>> first, again;
    std::string problem;
    ASSERT_EQ(read_archive_member(zip_path + "/Quest/vol.1", first, problem), STATUS_OK) << problem;
    ASSERT_EQ(read_archive_member(zip_path + "/Quest/vol.1", again, problem), STATUS_OK) << problem;
    // Compares addresses, not contents: both reads must share one unpacked buffer. As first still
    // holds it, a second buffer could not have taken the same address.
    EXPECT_EQ(first.get(), again.get());
    EXPECT_EQ(*first, read_bytes(upper.file("VOL.1")));
}

// A game without an id finds the same saves whether it is played from its
// folder or zipped, in whichever letter case and inner folder.
TEST_F(GameArchive, TheSameGameZippedSavesInTheSameFolder) {
    ASSERT_TRUE(test::zip_folder(upper.path(), zip_path, {.folder = "Quest", .lower_case = true}));
    ASSERT_EQ(play(upper.path()).status, STATUS_OK);
    state.game_id[0] = '\0';
    const std::string from_folder = game_save_folder("/home/player");
    ASSERT_EQ(play(zip_path).status, STATUS_OK);
    state.game_id[0] = '\0';
    EXPECT_EQ(game_save_folder("/home/player"), from_folder);
}

}  // namespace
}  // namespace korvel
