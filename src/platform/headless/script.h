// Input scripts of the headless harness: parsing, key names and the runner
// that plays the commands out one tick at a time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvel {

enum class script_op { wait, type, key, click, move, shot, state, quit, hold, release, expect };

// What an expect checks.
enum class expect_kind { room, var, flag, message, ego };

struct script_command {
    script_op op = script_op::quit;
    int line = 0;        // line (or --keys command) number, for messages
    int64_t ticks = 0;   // wait
    int key = 0;         // key, and the button key of click
    int x = 0, y = 0;    // click, move: frame pixel; expect ego: the position
    std::string text;    // type: the characters; shot, state: the file; expect message: the text
    expect_kind expected = expect_kind::room;
    int number = 0;      // expect var, flag: which one
    int value = 0;       // expect room: the room; var: the value; flag: 1 on, 0 off
    std::string where;   // expect: "SOURCE:LINE", which a failure names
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

// No script a person or a program writes comes near this.
constexpr uint64_t SCRIPT_MAX = 16u << 20;

// Reads --script and --keys from launch into commands (the file's first);
// a script from standard input ("-") is left to script_stream. Every bad
// line is reported on the console with its source and number. Returns 0,
// or STATUS_NO_GAME when the script file cannot be read (it is not a
// regular file or holds more than SCRIPT_MAX bytes) or a line is bad
// (STATUS_NO_MEMORY when there is no memory for it), with the cause noted.
int load_script(std::vector<script_command>& commands);

// A script read from a stream a line at a time, as the run comes to each
// line, so a program can feed a run as it goes and an endless stream is
// never gathered first.
class script_reader {
public:
    script_reader(std::FILE* in, std::string source) : in(in), source(std::move(source)) {}
    // The next command; none at the end of the stream. A line that is bad
    // or cannot be read, or a stream longer than SCRIPT_MAX, is reported
    // as load_script reports it and ends the run with STATUS_NO_GAME.
    std::optional<script_command> next();

private:
    std::FILE* in;
    std::string source;
    int line = 0;
    uint64_t taken = 0;  // bytes read so far
};

// The reader of standard input when --script is "-", else null.
std::unique_ptr<script_reader> script_stream();

// What the commands do to the program; the headless driver implements it.
struct script_actions {
    virtual ~script_actions() = default;
    virtual void queue_key(int key) = 0;
    virtual void press_button(int x, int y, int key) = 0;
    virtual void move_pointer(int x, int y) = 0;
    virtual void write_shot(const std::string& file) = 0;
    virtual void write_state(const std::string& file) = 0;
    virtual void quit() = 0;
    // hold and release: a key kept down until released (only Korvel's
    // fast-forward key means anything held).
    virtual void hold_key(int key, bool held) = 0;
    // expect: checks the game; a failure ends the run.
    virtual void check(const script_command& expectation) = 0;
};

// Plays the commands in order, one step each tick: the reader's first,
// when there is one, then the list. A step runs the commands that take no
// tick (move, shot, state, quit, hold, release, expect, wait 0) up to the
// next one that takes one: a key, a click, one typed character or one tick
// of a wait.
class script_runner {
public:
    explicit script_runner(std::vector<script_command> commands, std::unique_ptr<script_reader> reader = nullptr)
        : commands(std::move(commands)), reader(std::move(reader)) {}
    void step(script_actions& actions);
    // Whether every command has run; with a reader, this waits for its next line.
    bool done() { return current() == nullptr; }
    // The first expect that has not run: the command being played, or one
    // further on in the list (lines a reader has not given yet are not
    // known); none when every expect has run.
    const script_command* unrun_expect() const;

private:
    const script_command* current();
    void advance();
    std::vector<script_command> commands;
    size_t next = 0;
    std::unique_ptr<script_reader> reader;  // null once its stream has ended
    std::optional<script_command> streamed;  // the reader's command being played
    int64_t progress = 0;  // ticks waited or characters typed of the current command
};

}  // namespace korvel
