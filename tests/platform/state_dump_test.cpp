/*
 * Checks the JSON text that state_json makes of the running game. Each test resets the global
 * state with start_fresh, sets it up directly or through the game's own calls, then parses the
 * dump and compares it with what was put in. Since that state outlives a test, those that load
 * items or install a display reset it again at the end. Texts get the closest look, because game
 * bytes of any value have to survive a file of plain ASCII.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_commands.h"
#include "core/anim_object.h"
#include "core/game_state.h"
#include "core/platform_driver.h"
#include "graphics/text.h"
#include "platform/headless/state_dump.h"
#include "resources/objects_file.h"
#include "support/game_folder.h"
#include "support/fresh_start.h"
#include "support/state_file.h"
#include "ui/message_window.h"

namespace korvel {
namespace {

using nlohmann::json;

// Compares the whole document at once, so a key that is missing, added or renamed fails as surely
// as a wrong value.
TEST(StateDump, WritesTheKnownState) {
    start_fresh();
    // Variables 0 and 3 show up twice in the dump: in the full list, and as room 7 and score 42.
    // The indexes 0 and 255 cover both ends of the variables and the flags.
    set_var(0, 7);
    set_var(3, 42);
    set_var(255, 9);
    set_flag(0, 1);
    set_flag(15, 1);
    set_flag(255, 1);
    state.input_mode = input_normal;
    // Four bytes take the terminating zero along with the three letters.
    std::memcpy(state.game_id, "SQ2", 4);
    anim_object& ego = state.anim_objects[0];
    // Field by field: the motion parameters are unions, which designated
    // initialisers would leave unnamed.
    ego = {};
    ego.x = 80; ego.y = 120; ego.view_number = 3; ego.loop_number = 1; ego.cel_number = 2; ego.direction = 5;
    ego.motion = MOTION_FOLLOW; ego.priority = 11; ego.flags = OBJ_ANIMATED;
    anim_object& seventh = state.anim_objects[7];
    seventh = {};
    seventh.x = 10; seventh.y = 50; seventh.view_number = 9; seventh.cel_number = 4; seventh.direction = 1;
    seventh.flags = OBJ_ANIMATED | OBJ_DRAWN;
    state.anim_objects[8] = {};
    state.anim_objects[8].x = 99; state.anim_objects[8].flags = OBJ_DRAWN;  // not animated: not listed
    // The parentheses matter: with braces nlohmann::json may wrap the list in a second array.
    json vars(std::vector<int>(256, 0));
    vars[0] = 7;
    vars[3] = 42;
    vars[255] = 9;
    // Plain numbers stand here in place of the constants, so renumbering a constant fails the
    // test: motion 2 is MOTION_FOLLOW and flags 64 is OBJ_ANIMATED. Object 7 has 65 because
    // OBJ_DRAWN adds 1.
    const json ego_fields = {{"x", 80},        {"y", 120}, {"view", 3},      {"loop", 1},  {"cel", 2},
                             {"direction", 5}, {"motion", 2}, {"priority", 11}, {"flags", 64}};
    // The ego is dumped twice, once by itself without a number and once as entry 0 of the objects.
    json ego_entry = ego_fields;
    ego_entry["number"] = 0;
    const json expected = {
        {"room", 7},
        {"score", 42},
        {"vars", vars},
        {"flags", {0, 15, 255}},
        {"ego", ego_fields},
        {"objects",
         {ego_entry,
          {{"number", 7}, {"x", 10}, {"y", 50}, {"view", 9}, {"loop", 0}, {"cel", 4}, {"direction", 1},
           {"motion", 0}, {"priority", 0}, {"flags", 65}}}},
        {"input_mode", 1},
        {"game_id", "SQ2"},
        {"status_line", nullptr},
        {"window", nullptr},
        {"messages", json::array()},
        {"messages_dropped", 0},
        {"console", std::vector<std::string>(128, "")},  // not started: empty, and open
        {"console_open", true},
        {"save_slots", json::array()},  // no game, so no saves
        {"inventory", json::array()},   // nor items
    };
    EXPECT_EQ(test::parse_state(state_json()), expected);
}

// The items in the object file's order, each in its room: where the file
// starts it, or where the game has put it since.
TEST(StateDump, ListsTheInventoryItemsWithTheirRooms) {
    start_fresh();
    const std::vector<uint8_t> file = test::encode_objects({{"?", 0}, {"brass lamp", 3}, {"key", 255}, {"coin", 7}});
    decode_objects(file.data(), file.size());
    // The coin leaves room 7 for 255, the value the key has from the file, so carried items read
    // the same either way. The lamp moves from 3 to 12, and the untouched items keep the file's
    // rooms.
    set_item_room(3, ITEM_CARRIED);
    set_item_room(1, 12);
    const json expected = {
        {{"number", 0}, {"name", "?"}, {"room", 0}},
        {{"number", 1}, {"name", "brass lamp"}, {"room", 12}},
        {{"number", 2}, {"name", "key"}, {"room", 255}},
        {{"number", 3}, {"name", "coin"}, {"room", 255}},
    };
    EXPECT_EQ(test::parse_state(state_json()).at("inventory"), expected);
    start_fresh();
}

// Game texts are bytes: the file holds only printable ASCII, and every byte
// value comes back from it.
TEST(StateDump, EveryByteOfAGameTextComesBack) {
    start_fresh();
    // Walks the values 1 to 255 in pieces as long as the id field. At nine bytes the pieces start
    // at 1, 10 and so on up to 253, and the last holds just 253, 254 and 255. Zero is left out
    // because it ends the text.
    for (int first = 1; first < 256; first += int(sizeof state.game_id)) {
        std::string bytes;
        for (int c = first; c < 256 && bytes.size() < sizeof state.game_id; ++c) bytes += char(c);
        // Without the clearing, the short last piece would be followed by bytes of the piece
        // before it.
        std::memset(state.game_id, 0, sizeof state.game_id);
        std::memcpy(state.game_id, bytes.data(), bytes.size());
        const std::string text = state_json();
        EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return c == '\n' || (c >= 32 && c < 127); }))
            << text;
        const json dumped = test::parse_state(text);
        EXPECT_EQ(test::game_text(dumped.at("game_id")), bytes) << "from byte " << first;
        // An empty list has to be written as an array: json::array() does not equal null.
        EXPECT_EQ(dumped.at("flags"), json::array());
        EXPECT_EQ(dumped.at("objects"), json::array());
    }
}

TEST(StateDump, AnIdFillingItsFieldStopsAtTheField) {
    start_fresh();
    // No terminating zero is left in the field, so the dump has to stop by the field's size and
    // not run on into whatever follows it.
    std::memset(state.game_id, 'X', sizeof state.game_id);
    EXPECT_EQ(test::parse_state(state_json()).at("game_id"), "XXXXXXXXX");
}

// Shows nothing, so thousands of windows cost little.
struct blank_display final : platform_driver {
    int open_display() override { return 0; }
    int close_display() override { return 0; }
    int show_rect(int, int, int, int) override { return 0; }
    void write_row(int, int, int, const uint8_t*) override {}
    int wait_tick() override { return 0; }
    int key_ready() override { return 0; }
    int read_key() override { return 0; }
    int read_button() override { return 0; }
};

// A game that opens a window every cycle for hours: the state keeps the
// newest texts and the number dropped, and the console says so once.
TEST(StateDump, MessagesKeepTheNewestWindows) {
    start_fresh();
    install_platform_driver(std::make_unique<blank_display>());
    register_console_commands();
    const int dropped = 1000;
    // With 1000 windows more than the history holds, messages 0 to 999 fall out and message 1000
    // becomes the oldest one kept.
    const int opened = int(MESSAGE_HISTORY_ENTRIES) + dropped;
    for (int i = 0; i < opened; ++i) open_window("message " + std::to_string(i), 0, 0, 0);
    const auto& kept = message_history();
    // Stops the test on a wrong size, since front() and back() below are undefined on an empty
    // history.
    ASSERT_EQ(kept.size(), MESSAGE_HISTORY_ENTRIES);
    EXPECT_EQ(kept.front(), "message " + std::to_string(dropped));
    EXPECT_EQ(kept.back(), "message " + std::to_string(opened - 1));

    const json dumped = test::parse_state(state_json());
    EXPECT_EQ(test::state_messages(dumped), std::vector<std::string>(kept.begin(), kept.end()));
    EXPECT_EQ(dumped.at("messages_dropped"), dropped);
    const std::string notice = "open_window: message history full, oldest messages dropped\n";
    const std::string& console = console_history();
    EXPECT_NE(console.find(notice), std::string::npos) << console;
    // The first and the last place found are the same only if the notice stands there once. Both
    // would also agree on npos, which the check before rules out.
    EXPECT_EQ(console.find(notice), console.rfind(notice));
    start_fresh();
}

// The open window and the message list hold the bytes as they were shown.
TEST(StateDump, WindowTextsKeepTheirBytes) {
    start_fresh();
    install_platform_driver(std::make_unique<blank_display>());
    // Mixes what JSON has to escape, quotes, a newline and a control byte, with bytes above 127
    // that are not valid UTF-8 here.
    open_window("caf\xe9 \"na\xefve\"\nline\x01", 0, 0, 0);
    ASSERT_TRUE(window_text());
    const json dumped = test::parse_state(state_json());
    // The dump is compared with window_text() and not with the literal, so it need only match the
    // text as the window holds it. The last check ties that text to the bytes passed in.
    EXPECT_EQ(test::game_text(dumped.at("window")), *window_text());
    EXPECT_EQ(test::state_messages(dumped), std::vector<std::string>{*window_text()});
    EXPECT_NE(window_text()->find("caf\xe9"), std::string::npos) << *window_text();
    start_fresh();
}

}  // namespace
}  // namespace korvel
