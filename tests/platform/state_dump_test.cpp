#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "console/console.h"
#include "console/console_commands.h"
#include "core/game_state.h"
#include "driver/program.h"
#include "graphics/gfx_driver.h"
#include "graphics/text.h"
#include "platform/headless/state_dump.h"

namespace korvel {
namespace {

std::string vars_line(int room, int score) {
    std::string line = "[";
    line += std::to_string(room) + ", 0, 0, " + std::to_string(score);
    for (int n = 4; n < 256; ++n) line += ", 0";
    return line + "]";
}

TEST(StateDump, WritesTheKnownState) {
    reset_process_state();
    set_var(0, 7);
    set_var(3, 42);
    set_flag(0, 1);
    set_flag(15, 1);
    set_flag(255, 1);
    state.input_mode = input_normal;
    std::memcpy(state.game_id, "SQ2", 4);
    anim_object& ego = state.anim_objects[0];
    ego = {.x = 80, .y = 120, .view_number = 3, .loop_number = 1, .cel_number = 2, .direction = 5,
           .motion = MOTION_FOLLOW, .priority = 11, .flags = OBJ_ANIMATED};
    state.anim_objects[7] = {.x = 10, .y = 50, .view_number = 9, .cel_number = 4, .direction = 1,
                             .flags = OBJ_ANIMATED | OBJ_DRAWN};
    state.anim_objects[8] = {.x = 99, .flags = OBJ_DRAWN};  // not animated: not listed
    // The console has not started: its 128 lines are empty, and it is open.
    std::string empty_console = "[\"\"";
    for (int i = 1; i < 128; ++i) empty_console += ", \"\"";
    empty_console += "]";
    const std::string expected = "{\n"
                                 "  \"room\": 7,\n"
                                 "  \"score\": 42,\n"
                                 "  \"vars\": " + vars_line(7, 42) + ",\n"
                                 "  \"flags\": [0, 15, 255],\n"
                                 "  \"ego\": {\"x\": 80, \"y\": 120, \"view\": 3, \"loop\": 1, \"cel\": 2, "
                                 "\"direction\": 5, \"motion\": 2, \"priority\": 11, \"flags\": 64},\n"
                                 "  \"objects\": [\n"
                                 "    {\"number\": 0, \"x\": 80, \"y\": 120, \"view\": 3, \"loop\": 1, \"cel\": 2, "
                                 "\"direction\": 5, \"motion\": 2, \"priority\": 11, \"flags\": 64},\n"
                                 "    {\"number\": 7, \"x\": 10, \"y\": 50, \"view\": 9, \"loop\": 0, \"cel\": 4, "
                                 "\"direction\": 1, \"motion\": 0, \"priority\": 0, \"flags\": 65}\n"
                                 "  ],\n"
                                 "  \"input_mode\": 1,\n"
                                 "  \"game_id\": \"SQ2\",\n"
                                 "  \"status_line\": null,\n"
                                 "  \"window\": null,\n"
                                 "  \"messages\": [],\n"
                                 "  \"messages_dropped\": 0,\n"
                                 "  \"console\": " + empty_console + ",\n"
                                 "  \"console_open\": true\n"
                                 "}\n";
    EXPECT_EQ(state_json(), expected);
}

TEST(StateDump, EscapesTheGameIdAsJson) {
    reset_game_state();
    std::memcpy(state.game_id, "a\"b\\c\x01\xe9", 7);
    const std::string json = state_json();
    EXPECT_NE(json.find("\"game_id\": \"a\\\"b\\\\c\\u0001\\u00e9\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"flags\": [],"), std::string::npos) << json;
    EXPECT_NE(json.find("\"objects\": [],"), std::string::npos) << json;
}

TEST(StateDump, AnIdFillingItsFieldStopsAtTheField) {
    reset_game_state();
    std::memset(state.game_id, 'X', sizeof state.game_id);
    EXPECT_NE(state_json().find("\"game_id\": \"XXXXXXXXX\""), std::string::npos);
}

// Shows nothing, so thousands of windows cost little.
struct blank_display final : gfx_driver {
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
    reset_process_state();
    install_gfx_driver(std::make_unique<blank_display>());
    register_console_commands();
    const int dropped = 1000;
    const int opened = int(MESSAGE_HISTORY_ENTRIES) + dropped;
    for (int i = 0; i < opened; ++i) open_window("message " + std::to_string(i), 0, 0, 0);
    const auto& kept = message_history();
    ASSERT_EQ(kept.size(), MESSAGE_HISTORY_ENTRIES);
    EXPECT_EQ(kept.front(), "message " + std::to_string(dropped));
    EXPECT_EQ(kept.back(), "message " + std::to_string(opened - 1));

    const std::string json = state_json();
    EXPECT_NE(json.find("\"messages\": [\"message 1000\", \"message 1001\", "), std::string::npos);
    EXPECT_NE(json.find("\"message " + std::to_string(opened - 1) + "\"],\n"), std::string::npos);
    EXPECT_NE(json.find("\"messages_dropped\": 1000,\n"), std::string::npos);
    const std::string notice = "open_window: message history full, oldest messages dropped\n";
    const std::string& console = console_history();
    EXPECT_NE(console.find(notice), std::string::npos) << console;
    EXPECT_EQ(console.find(notice), console.rfind(notice));
    reset_process_state();
}

}  // namespace
}  // namespace korvel
