/*
 * Tests the decoding of the object file into the shared item table, and the functions that read
 * and change that table. The images are written out as bytes or built by encode_objects(), decoded
 * with decode_objects(), and compared through get_item_name() and get_item_room(). Damaged images
 * must still return STATUS_OK with a defined list of items, so those tests also look at the
 * console and the standard output.
 */
#include <gtest/gtest.h>

#include "console/console.h"
#include "core/context.h"
#include "core/game_state.h"
#include "core/status.h"
#include "graphics/text.h"
#include "resources/objects_file.h"
#include "support/fresh_start.h"
#include "support/game_folder.h"

namespace korvel {
namespace {

using test::bytes;
using test::encode_objects;
using test::item_list;
using test::object_file_options;

// The rooms include 0 and 255, the two ends of what the room byte can hold.
const item_list ITEMS = {{"key", 4}, {"lamp", 255}, {"?", 0}};

class ObjectsFile : public ::testing::Test {
protected:
    void SetUp() override { start_fresh(); }
    // Items and game flags live in the shared state, so they are cleared again for the tests of
    // other fixtures that follow.
    void TearDown() override { start_fresh(); }

    void expect_items(const item_list& expected) {
        // Stops before the loop when the counts differ, so that no item outside the table is asked
        // for.
        ASSERT_EQ(state.object_count, int(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(get_item_name(int(i)), expected[i].first) << i;
            EXPECT_EQ(get_item_room(int(i)), expected[i].second) << i;
        }
    }
};

TEST_F(ObjectsFile, TwoItemsWithThreeByteEntries) {
    // Table length 6, entries at bytes 3 and 6, names from byte 9 (offset 6).
    const bytes image = {0x06, 0x00, 0x00, 0x06, 0x00, 0x02, 0x0A, 0x00, 0x05,
                         'k', 'e', 'y', 0x00, 'c', 'u', 'p', 0x00};
    // Name offsets count from the end of the 3-byte header: 6 + 3 = 9 is the k of key, and 10 + 3
    // = 13 is the c of cup. The third byte of each entry is the room.
    ASSERT_EQ(decode_objects(image.data(), image.size()), STATUS_OK);
    expect_items({{"key", 2}, {"cup", 5}});
    EXPECT_EQ(console_history(), "Reading objects: 2 objects read.\n");
}

struct layout_case {
    bool enciphered;
    bool amiga_padded;
};

class ObjectLayouts : public ObjectsFile, public ::testing::WithParamInterface<layout_case> {};

TEST_P(ObjectLayouts, DecodeEveryItem) {
    const layout_case c = GetParam();
    // The padding is announced by a game flag, which must be set before decoding. The cipher has
    // no such flag: the decoder finds it from the image, and the console line shows whether it
    // did.
    if (c.amiga_padded) state.game_flags |= GAME_AMIGA_PADDED;
    const bytes image = encode_objects(ITEMS, {.enciphered = c.enciphered, .amiga_padded = c.amiga_padded});
    ASSERT_EQ(decode_objects(image.data(), image.size()), STATUS_OK);
    expect_items(ITEMS);
    const bool decrypted = console_history().find("Decrypting objects... done.\n") != std::string::npos;
    EXPECT_EQ(decrypted, c.enciphered);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ObjectLayouts,
                         ::testing::Values(layout_case{false, false}, layout_case{true, false},
                                           layout_case{false, true}, layout_case{true, true}));

TEST_F(ObjectsFile, NameOffsetPastTheEndGivesAnEmptyName) {
    bytes image = encode_objects({{"key", 4}, {"lamp", 7}});
    // Byte 6 is the low byte of that offset, after 3 bytes of header and 3 of the first entry. The
    // message shows 0x40 + 3 = 0x43, the position in the file. Only the name is lost; the room
    // stays 7.
    image[6] = 0x40;  // second item's name offset: 0x40, past the end
    testing::internal::CaptureStdout();
    ASSERT_EQ(decode_objects(image.data(), image.size()), STATUS_OK);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR: object 1 name beyond object filesize! (0043)\n");
    expect_items({{"key", 4}, {"", 7}});
}

TEST_F(ObjectsFile, BrokenFilesGiveDefinedResults) {
    bytes unterminated = encode_objects({{"key", 4}});
    unterminated.pop_back();  // the last name runs to the end of the file
    bytes many(1024, 0);
    many[1] = 0x03;  // a table of 768 bytes: 256 items
    // In the third case the table claims 6 bytes, two entries, but only one fits in the file. Its
    // name offset 3 points to byte 6, just past the end, so the name is empty. The overlong name
    // is cut to MAX_LEN - 1 characters.
    struct broken_case {
        const char* name;
        bytes image;
        item_list items;
        const char* log;
    } cases[] = {
        {"empty file", {}, {}, "0 objects read"},
        {"one byte", {0x03}, {}, "runs past the end of the object file at offset 1"},
        {"table past the end", {0x06, 0x00, 0x00, 0x03, 0x00, 0x01}, {{"", 1}}, "1 items kept"},
        {"more than 255 items", many, {}, "more than 255"},
        {"unterminated name", unterminated, {{"key", 4}}, "1 objects read"},
        {"name longer than a message", encode_objects({{std::string(2000, 'n'), 3}}),
         {{std::string(MAX_LEN - 1, 'n'), 3}}, "1 objects read"},
    };
    for (const auto& c : cases) {
        start_fresh();
        testing::internal::CaptureStdout();
        ASSERT_EQ(decode_objects(c.image.data(), c.image.size()), STATUS_OK) << c.name;
        testing::internal::GetCapturedStdout();
        expect_items(c.items);
        EXPECT_NE(console_history().find(c.log), std::string::npos) << c.name << ": " << console_history();
    }
}

TEST_F(ObjectsFile, AccessorsRefuseNumbersOutOfRange) {
    const bytes image = encode_objects(ITEMS);
    decode_objects(image.data(), image.size());
    // The nearest numbers outside the table on either side. Comparing the whole history shows that
    // each of the three calls reports exactly once.
    for (int i : {-1, state.object_count}) {
        ctx().console.store = console_store{};
        EXPECT_EQ(get_item_room(i), 0);
        EXPECT_EQ(get_item_name(i), "");
        set_item_room(i, 9);
        const std::string line = "Error: Can't access object " + std::to_string(i) + ".";
        EXPECT_EQ(console_history(), line + line + line);
    }
    set_item_room(1, 9);
    EXPECT_EQ(get_item_room(1), 9);
}

TEST_F(ObjectsFile, LoadObjectsReadsTheGameFileOrReports4) {
    test::game_folder game(test::name_case::upper);
    state.game_dir = game.path();
    // The file is not there yet. The second call, after it was added, asks for the lower-case name
    // and must find OBJECT.
    EXPECT_EQ(load_objects("object"), STATUS_FILE);
    game.add_objects(ITEMS, {.enciphered = true});
    EXPECT_EQ(load_objects("object"), STATUS_OK);
    expect_items(ITEMS);
    EXPECT_NE(console_history().find("Loading objects: " + game.file("OBJECT") + "\n"), std::string::npos);
}

}  // namespace
}  // namespace korvel
