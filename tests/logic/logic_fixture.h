// Shared set-up of the logic tests: a fresh start and logics put
// into the game state straight from assembled scripts, as the loader would.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "core/game_state.h"
#include "logic/executor.h"
#include "logic/logic.h"
#include "logic_compiler.h"
#include "support/fresh_start.h"
#include "support/recording_driver.h"

namespace korvel {

// Stores the resource bytes as logic n's loaded data and decodes it.
inline int install_logic_bytes(int n, std::vector<uint8_t> bytes) {
    bytes.resize(bytes.size() + RESOURCE_PADDING, 0);
    state.logics[n] = agi_logic{};
    state.logics[n].data = std::move(bytes);
    return decode_logic(n);
}

inline int install_logic(int n, std::string_view script) { return install_logic_bytes(n, assemble_logic(script)); }

// Installs the script as logic n and runs it once.
inline int run_script(int n, std::string_view script) {
    install_logic(n, script);
    return run_logic(n);
}

inline bool console_has(const std::string& text) { return console_history().find(text) != std::string::npos; }

inline int console_count(const std::string& text) {
    int count = 0;
    const std::string& all = console_history();
    for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++count;
    return count;
}

class logic_test : public ::testing::Test {
protected:
    void SetUp() override {
        start_fresh();
        state.listed_version = -1;  // the polls of waiting commands show no warning box
        driver = &install_recording_driver();
    }
    recording_driver* driver = nullptr;
};

}  // namespace korvel
