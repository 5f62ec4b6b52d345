// The debug console's record: its line store and history, what is being
// typed, the log file, and the registry of its commands.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/atomic_file.h"

namespace korvel {

constexpr size_t CONSOLE_LINES = 128;
// The store entry shown in text row 0; CONSOLE_BOTTOM shows the newest lines.
constexpr int CONSOLE_BOTTOM = 108;

// Lines oldest first; the last one is the line still being written.
using line_list = std::deque<std::string>;

struct console_store {
    bool ready = false;
    line_list lines = line_list(CONSOLE_LINES);
    int first_line = CONSOLE_BOTTOM;
    bool open = true;
    bool focus = true;
    std::string input;
    int blink = 0;
    line_list history = line_list(1);
    bool history_dropped = false;  // the oldest history lines are gone
    std::string history_text;      // console_history's copy of history
    bool history_changed = false;  // since history_text was made
};

// The arguments typed after a command's name: at most the first five.
using command_args = std::vector<std::string>;
using command_handler = int (*)(const command_args& args);

struct console_command {
    std::string name;
    std::string description;
    command_handler handler;
};

struct console_record {
    console_store store;
    // Ticks until the console closes by itself; -1 when it does not.
    int timer = 0;
    // The prompt has been printed and waits for a command.
    bool waiting = false;
    // The folder chooser is shown; the console opens only when asked.
    bool chooser_shown = false;
    std::optional<atomic_file> log_file;  // --log: every line printed
    std::vector<console_command> registry;
};

}  // namespace korvel
