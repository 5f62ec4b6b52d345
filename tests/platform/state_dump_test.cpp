#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "driver/game_state.h"
#include "driver/program.h"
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
                                 "  \"messages\": []\n"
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

}  // namespace
}  // namespace korvel
