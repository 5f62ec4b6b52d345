// The state file of a headless run, read back as data.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace korvel::test {

// The state as a JSON object; a failure of the running test, naming the
// file, and an empty object when it is missing or not JSON.
nlohmann::json read_state(const std::string& path);
nlohmann::json parse_state(const std::string& text);

// A game text of the state (game_id, status_line, window, a message) as the
// game's bytes: the file holds each byte as the code point of its value.
std::string game_text(const nlohmann::json& text);

// The state without the console's lines, which name the files the game was
// loaded from and the sound output in use: what two runs of the same game
// from different copies or outputs must agree on.
nlohmann::json without_console(nlohmann::json state);

int state_var(const nlohmann::json& state, int n);
bool state_flag(const nlohmann::json& state, int n);
// The texts of the message windows of the run, in order.
std::vector<std::string> state_messages(const nlohmann::json& state);
// The console's 128 lines, oldest first.
std::vector<std::string> state_console(const nlohmann::json& state);

}  // namespace korvel::test
