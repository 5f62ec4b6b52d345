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
    const std::string expected = "{\n"
                                 "  \"room\": 7,\n"
                                 "  \"score\": 42,\n"
                                 "  \"vars\": " + vars_line(7, 42) + ",\n"
                                 "  \"flags\": [0, 15, 255],\n"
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
}

TEST(StateDump, AnIdFillingItsFieldStopsAtTheField) {
    reset_game_state();
    std::memset(state.game_id, 'X', sizeof state.game_id);
    EXPECT_NE(state_json().find("\"game_id\": \"XXXXXXXXX\""), std::string::npos);
}

}  // namespace
}  // namespace korvel
