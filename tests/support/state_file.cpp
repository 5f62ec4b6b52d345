/*
 * Turns the JSON state of a headless run into values that tests can compare. read_state loads a
 * file and hands its text to parse_state, and the accessors pick variables, flags and texts out of
 * the object. Bad input is reported as a test failure instead of an exception, but at() in the
 * accessors throws when a key is missing.
 */
#include "support/state_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/run_korvel.h"

namespace korvel::test {

nlohmann::json parse_state(const std::string& text) {
    // With exceptions off, bad text gives a discarded value, which is not an object and so reaches
    // the failure below.
    nlohmann::json state = nlohmann::json::parse(text, nullptr, false);
    if (state.is_object()) return state;
    ADD_FAILURE() << "not a state file: \"" << text.substr(0, 200) << "\"";
    return nlohmann::json::object();
}

nlohmann::json read_state(const std::string& path) {
    SCOPED_TRACE(path);
    return parse_state(read_file(path));
}

std::string game_text(const nlohmann::json& text) {
    const std::string utf8 = text.get<std::string>();
    std::string bytes;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = utf8[i];
        if (c < 0x80) {
            bytes += char(c);
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {  // U+0080..U+00FF
            // Two UTF-8 bytes become one game byte: C3 A9 gives 0xC0 | 0x29 = 0xE9.
            bytes += char(((c & 0x03) << 6) | (utf8[++i] & 0x3F));
        } else {
            ADD_FAILURE() << "a character above U+00FF in the game text \"" << utf8 << "\"";
            break;
        }
    }
    return bytes;
}

nlohmann::json without_console(nlohmann::json state) {
    state.erase("console");
    return state;
}

int state_var(const nlohmann::json& state, int n) { return state.at("vars").at(size_t(n)).get<int>(); }

bool state_flag(const nlohmann::json& state, int n) {
    const nlohmann::json& flags = state.at("flags");
    // The list holds the numbers of the flags that are set, so a flag is off when its number is
    // absent.
    return std::find(flags.begin(), flags.end(), n) != flags.end();
}

namespace {

std::vector<std::string> game_texts(const nlohmann::json& list) {
    std::vector<std::string> texts;
    for (const nlohmann::json& text : list) texts.push_back(game_text(text));
    return texts;
}

}  // namespace

std::vector<std::string> state_messages(const nlohmann::json& state) { return game_texts(state.at("messages")); }

std::vector<std::string> state_console(const nlohmann::json& state) { return game_texts(state.at("console")); }

}  // namespace korvel::test
