// Input scripts of the headless harness: parsing, key names and the runner
// that plays the commands out one tick at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvel {

enum class script_op { wait, type, key, click, move, shot, state, quit };

struct script_command {
    script_op op = script_op::quit;
    int line = 0;        // line (or --keys command) number, for messages
    int64_t ticks = 0;   // wait
    int key = 0;         // key, and the button key of click
    int x = 0, y = 0;    // click, move: frame pixel
    std::string text;    // type: the characters; shot, state: the file
};

struct script_error {
    int line = 0;
    std::string message;
};

struct parsed_script {
    std::vector<script_command> commands;
    std::vector<script_error> errors;
};

// Splits text into commands at separator ('\n' for files, ';' for --keys);
// '#' starts a comment that runs to the end of the command.
parsed_script parse_script(const std::string& text, char separator);

// The key code of a script key name ("Enter", "F3", "Ctrl+C", "0x4800"),
// or 0 when the name means no key.
int key_code_by_name(const std::string& name);

// Reads --script and --keys from launch into commands (the file's first).
// Every bad line is reported on the console with its source and number.
// Returns 0, or STATUS_NO_GAME when the script file cannot be read or a line
// is bad (STATUS_NO_MEMORY when it is too big to be read), with the cause
// noted.
int load_script(std::vector<script_command>& commands);

// What the commands do to the program; the headless driver implements it.
struct script_actions {
    virtual ~script_actions() = default;
    virtual void queue_key(int key) = 0;
    virtual void press_button(int x, int y, int key) = 0;
    virtual void move_pointer(int x, int y) = 0;
    virtual void write_shot(const std::string& file) = 0;
    virtual void write_state(const std::string& file) = 0;
    virtual void quit() = 0;
};

// Plays the commands in order, one step each tick. A step runs the commands
// that take no tick (move, shot, state, quit, wait 0) up to the next one that
// takes one: a key, a click, one typed character or one tick of a wait.
class script_runner {
public:
    explicit script_runner(std::vector<script_command> commands) : commands(std::move(commands)) {}
    void step(script_actions& actions);
    bool done() const { return next >= commands.size(); }

private:
    void advance();
    std::vector<script_command> commands;
    size_t next = 0;
    int64_t progress = 0;  // ticks waited or characters typed of the current command
};

}  // namespace korvel
