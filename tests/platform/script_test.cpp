/*
 * Checks the headless script language from single key names up to whole program runs. parse_script
 * turns text into script_command values plus errors that carry line numbers, using
 * key_code_by_name for keys; load_script does this for the sources named in the global launch
 * options and reports bad lines on the console. script_runner then hands the commands to a
 * script_actions object one tick at a time, and here a recorder stands in for the game. The
 * ScriptRun tests instead start the built program on a small generated game and judge it by exit
 * status, error text and the files it writes. The selected character set, launch and the console
 * history are shared by the whole process, so tests that touch them set or reset them first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "console/console.h"
#include "core/options.h"
#include "core/status.h"
#include "graphics/screen.h"
#include "platform/headless/script.h"
#include "resources/resource_loader.h"
#include "support/fresh_start.h"
#include "support/game_folder.h"
#include "support/pixels.h"
#include "logic_compiler.h"
#include "view_compiler.h"
#include "support/run_korvel.h"
#include "support/state_file.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

// Names match without regard to case, and a code may also be given as a number, decimal or with 0x
// or 0X. Zero is the answer for "no key", so the number 0 cannot name a key and is refused along
// with the empty name. Numbers must fit 16 bits: 0xF101 passes, 0x10000 is one too many.
TEST(ScriptKeyNames, NameTheGameKeys) {
    struct name_case { const char* name; int code; };
    const name_case cases[] = {
        {"Enter", 13}, {"enter", 13}, {"Esc", 27}, {"Tab", 9}, {"Backspace", 8}, {"Space", 32},
        {"Up", 0x4800}, {"Down", 0x5000}, {"Left", 0x4B00}, {"Right", 0x4D00},
        {"Home", 0x4700}, {"End", 0x4F00}, {"PgUp", 0x4900}, {"PgDn", 0x5100}, {"Delete", 0x5300},
        {"Center", 0x4C00}, {"F1", 0x3B00}, {"F10", 0x4400}, {"F11", 0xFF61}, {"F12", 0xFFC8},
        {"Ctrl+C", 3}, {"ctrl+a", 1}, {"Ctrl+z", 26}, {"Alt+X", 0x2D00}, {"Alt+q", 0x1000},
        {"`", '`'}, {"0x4800", 0x4800}, {"0XF101", 0xF101}, {"65", 65},
        // No key: these are reported as bad lines.
        {"Return", 0}, {"Ctrl+1", 0}, {"Alt+", 0}, {"F13", 0}, {"0x10000", 0}, {"0x", 0},
        {"0", 0}, {"-5", 0}, {"", 0},
    };
    // EXPECT rather than ASSERT lets the rest of the table run after a mismatch, and the streamed
    // name tells which entry failed.
    for (const name_case& c : cases) EXPECT_EQ(key_code_by_name(c.name), c.code) << c.name;
}

// Command words ignore case, a # starts a comment, and blanks around an argument are dropped while
// those inside it stay, so "look at  tree" keeps both its spaces and a file name may contain one.
// The carriage return after s.json must not end up in the name.
TEST(ScriptParser, ReadsEveryCommand) {
    const parsed_script script = parse_script(
        "# a walk to the door\n"
        "wait 5\n"
        "  type look at  tree  \n"
        "key Enter   # close the window\n"
        "click 10 20\n"
        "click 319 199 right\n"
        "move 0 7\n"
        "shot out/room 1.png\n"
        "STATE s.json\r\n"
        "\n"
        "quit\n",
        '\n');
    // The streamed message is evaluated only if the assertion fails, which means errors has a
    // first element to show.
    ASSERT_TRUE(script.errors.empty()) << script.errors[0].message;
    // An ASSERT, because the lines below index the vector and must not run if commands are
    // missing.
    ASSERT_EQ(script.commands.size(), 9u);
    const auto& c = script.commands;
    EXPECT_EQ(c[0].op, script_op::wait);
    EXPECT_EQ(c[0].ticks, 5);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].op, script_op::type);
    EXPECT_EQ(c[1].text, "look at  tree");
    EXPECT_EQ(c[2].op, script_op::key);
    EXPECT_EQ(c[2].key, 13);
    EXPECT_EQ(c[3].op, script_op::click);
    EXPECT_EQ(c[3].x, 10);
    EXPECT_EQ(c[3].y, 20);
    // A click without a named button gets the left button's key, 0xF101; "right" gives 0xF202. The
    // button travels in the same field as a keyboard code.
    EXPECT_EQ(c[3].key, 0xF101);
    EXPECT_EQ(c[4].key, 0xF202);
    EXPECT_EQ(c[4].x, 319);
    EXPECT_EQ(c[5].op, script_op::move);
    EXPECT_EQ(c[5].y, 7);
    EXPECT_EQ(c[6].op, script_op::shot);
    EXPECT_EQ(c[6].text, "out/room 1.png");
    EXPECT_EQ(c[7].op, script_op::state);
    EXPECT_EQ(c[7].text, "s.json");
    EXPECT_EQ(c[8].op, script_op::quit);
    EXPECT_EQ(c[8].line, 11);
}

TEST(ScriptParser, ReadsEachKindOfExpect) {
    // The fields an expect leaves unused stay zero or empty. A room goes into value, not number; a
    // flag puts its index in number and 1 or 0 for on or off in value; ego uses x and y.
    struct expect_case {
        const char* line;
        expect_kind kind;
        int number, value, x, y;
        const char* text;
    };
    const expect_case cases[] = {
        {"expect room 12", expect_kind::room, 0, 12, 0, 0, ""},
        {"EXPECT Room 0", expect_kind::room, 0, 0, 0, 0, ""},
        {"expect var 30 = 255", expect_kind::var, 30, 255, 0, 0, ""},
        {"expect var 7=1", expect_kind::var, 7, 1, 0, 0, ""},
        {"expect flag 255 on", expect_kind::flag, 255, 1, 0, 0, ""},
        {"expect flag 4 OFF", expect_kind::flag, 4, 0, 0, 0, ""},
        {"expect message \"He said \"no\".\"", expect_kind::message, 0, 0, 0, 0, "He said \"no\"."},
        {"expect ego 159 167", expect_kind::ego, 0, 0, 159, 167, ""},
    };
    // Just the outermost quotes delimit a message, so the quotes around no in the message case
    // remain part of the text. The var cases show that the blanks around the equals sign are
    // optional.
    for (const expect_case& c : cases) {
        const parsed_script script = parse_script(c.line, '\n');
        ASSERT_TRUE(script.errors.empty()) << c.line << ": " << script.errors[0].message;
        ASSERT_EQ(script.commands.size(), 1u) << c.line;
        const script_command& e = script.commands[0];
        EXPECT_EQ(e.op, script_op::expect) << c.line;
        EXPECT_EQ(e.expected, c.kind) << c.line;
        EXPECT_EQ(e.number, c.number) << c.line;
        EXPECT_EQ(e.value, c.value) << c.line;
        EXPECT_EQ(e.x, c.x) << c.line;
        EXPECT_EQ(e.y, c.y) << c.line;
        EXPECT_EQ(e.text, c.text) << c.line;
    }
}

// Scripts are UTF-8; the text of an expect message becomes the bytes of
// the font's character set, as the game's messages are, and a character
// the font lacks is a bad line that names it.
TEST(ScriptParser, AnExpectedMessageIsInTheFontsCharacterSet) {
    // A case fills either bytes or error; the loop looks at the first character of error to decide
    // which outcome to check.
    struct charset_case {
        charset set;
        const char* utf8;
        const char* bytes;  // the expect's text, or "" for a refused line
        const char* error;
    };
    // The literals are split before "ber" because b and e are hex digits and would otherwise be
    // swallowed by the escape in front of them. In the first case the two UTF-8 bytes C3 A9 become
    // the single byte 82 of code page 437.
    const charset_case cases[] = {
        {charset::cp437, "Caf\xc3\xa9 \xc3\x9c" "ber \xcf\x80", "Caf\x82 \x9A" "ber \xE3", ""},
        {charset::cp866, "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82, \xe2\x96\x91", "\x8F\xE0\xA8\xA2\xA5\xE2, \xB0", ""},
        {charset::cp437, "\xe2\x82\xac 5", "",
         "expect message: the character \xe2\x82\xac (U+20AC) is not in the games' font (code page 437)"},
        {charset::cp866, "Caf\xc3\xa9", "",
         "expect message: the character \xc3\xa9 (U+00E9) is not in the games' font (code page 866)"},
        {charset::cp437, "caf\xe9", "", "expect message: the byte 0xE9 is not UTF-8"},
    };
    for (const charset_case& c : cases) {
        // parse_script takes no character set argument; it converts to the one selected at the
        // time, so the selection has to come before the parse.
        select_charset(c.set);
        const parsed_script script = parse_script(std::string("expect message \"") + c.utf8 + "\"", '\n');
        if (*c.error) {
            ASSERT_EQ(script.errors.size(), 1u) << c.utf8;
            EXPECT_EQ(script.errors[0].message, c.error);
        } else {
            ASSERT_EQ(script.commands.size(), 1u) << c.utf8;
            EXPECT_EQ(script.commands[0].text, c.bytes);
        }
    }
    // The selection outlasts the parse, so the test ends by putting code page 437 in force for
    // whatever runs next in this process.
    select_charset(charset::cp437);
}

// The three bytes EF BB BF are the UTF-8 byte order mark. Left in place they would be read as part
// of the first word, and "wait" would be an unknown command.
TEST(ScriptParser, AByteOrderMarkBeginsNoCommand) {
    const parsed_script script = parse_script("\xEF\xBB\xBFwait 2\nkey Enter\n", '\n');
    ASSERT_TRUE(script.errors.empty()) << script.errors[0].message;
    ASSERT_EQ(script.commands.size(), 2u);
    EXPECT_EQ(script.commands[0].ticks, 2);
}

// The separator is a parameter: a newline for files, a semicolon for inline commands. An empty
// piece gives neither a command nor an error, yet it is counted, so "wait 2" is the third command
// but has position 4.
TEST(ScriptParser, InlineCommandsAreSplitAtSemicolons) {
    const parsed_script script = parse_script("type go;key Enter ; ;wait 2", ';');
    ASSERT_TRUE(script.errors.empty());
    ASSERT_EQ(script.commands.size(), 3u);
    EXPECT_EQ(script.commands[0].text, "go");
    EXPECT_EQ(script.commands[1].key, 13);
    EXPECT_EQ(script.commands[2].ticks, 2);
    EXPECT_EQ(script.commands[2].line, 4);
}

TEST(ScriptParser, ReportsEveryBadLineWithItsNumber) {
    const parsed_script script = parse_script(
        "jump\n"            // 1
        "wait\n"            // 2
        "wait -3\n"         // 3
        "wait 1 2\n"        // 4
        "type\n"            // 5
        "type caf\xc3\xa9\n"  // 6
        "key Return\n"      // 7
        "key Ctrl+C x\n"    // 8
        "click 320 0\n"     // 9
        "click 1 200\n"     // 10
        "click 1 2 middle\n"  // 11
        "click 5\n"         // 12
        "move 1\n"          // 13
        "shot\n"            // 14
        "state   # none\n"  // 15
        "quit now\n"        // 16
        "hold Enter\n"      // 17: only fast-forward is held
        "release\n"         // 18
        "expect\n"          // 19
        "expect score 3\n"  // 20
        "expect room\n"     // 21
        "expect room 256\n"  // 22
        "expect var 3 5\n"  // 23
        "expect var 3 =\n"  // 24
        "expect var 3 0 = 1\n"  // 25
        "expect flag 3\n"   // 26
        "expect flag 3 set\n"  // 27
        "expect message lit\n"  // 28
        "expect message \"\"\n"  // 29
        "expect message \"\xe2\x82\xac 5\"\n"  // 30: the font has no euro sign
        "expect ego 10\n"   // 31
        "expect ego 10 -1\n"  // 32
        "wait 3\n",         // 33: good
        '\n');
    ASSERT_EQ(script.errors.size(), 32u);
    for (size_t i = 0; i < script.errors.size(); ++i) {
        EXPECT_EQ(script.errors[i].line, int(i) + 1);
        EXPECT_FALSE(script.errors[i].message.empty());
    }
    EXPECT_EQ(script.errors[0].message, "unknown command \"jump\"");
    EXPECT_EQ(script.errors[6].message, "unknown key \"Return\"");
    ASSERT_EQ(script.commands.size(), 1u);
    EXPECT_EQ(script.errors[16].message, "only Ctrl+F (fast-forward) can be held, not \"Enter\"");
    EXPECT_EQ(script.errors[19].message,
              "expect needs room N, var N = V, flag N on|off, message \"TEXT\" or ego X Y");
    EXPECT_EQ(script.errors[21].message, "expect room needs a room number from 0 to 255");
    // The good command keeps its place in the source, not its place among the commands that were
    // accepted.
    EXPECT_EQ(script.commands[0].line, 33);
}

// The tests below write to the global launch options and read the console history, so start_fresh
// runs on both sides of each one. The folder is built before SetUp and destroyed after TearDown,
// so its path is usable for the whole test.
class ScriptLoading : public testing::Test {
protected:
    void SetUp() override { start_fresh(); }
    void TearDown() override { start_fresh(); }
    test::temp_dir folder;
};

TEST_F(ScriptLoading, RunsTheFileBeforeTheInlineKeys) {
    const std::string path = folder.file("walk.txt");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before load_script opens it.
    std::ofstream(path) << "key Up\nwait 2\n";
    launch.script_file = path;
    launch.inline_keys = "key Down";
    std::vector<script_command> commands;
    ASSERT_EQ(load_script(commands), STATUS_OK);
    // Two commands from the file and one from the inline keys go into a single vector, with Up
    // first and Down last.
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].key, 0x4800);
    EXPECT_EQ(commands[2].key, 0x5000);
}

TEST_F(ScriptLoading, NamesTheSourceAndLineOfABadCommand) {
    const std::string path = folder.file("walk.txt");
    std::ofstream(path) << "wait 1\nwalk north\n";
    launch.script_file = path;
    // Both sources hold an error, and both must be reported by one load: a bad file does not keep
    // the inline keys from being checked. The file's error is placed by line, the inline one by
    // command.
    launch.inline_keys = "key Up;key Sideways";
    std::vector<script_command> commands;
    EXPECT_EQ(load_script(commands), STATUS_NO_GAME);
    EXPECT_NE(console_history().find(path + ", line 2: unknown command \"walk\""), std::string::npos)
        << console_history();
    EXPECT_NE(console_history().find("--keys, command 2: unknown key \"Sideways\""), std::string::npos)
        << console_history();
}

// A script that cannot be read stops the start as a bad command line does,
// and the console says which file and why.
TEST_F(ScriptLoading, AnUnreadableFileIsABadCommandLine) {
    const struct {
        std::string path;
        const char* problem;
    } cases[] = {{folder.file("absent.txt"), "missing"}, {folder.str(), "is a folder"}};
    for (const auto& c : cases) {
        // SetUp gives just one fresh start for the whole test, so each case makes its own before
        // setting the script file.
        start_fresh();
        launch.script_file = c.path;
        std::vector<script_command> commands;
        EXPECT_EQ(load_script(commands), STATUS_NO_GAME) << c.path;
        EXPECT_NE(console_history().find(c.path + ": " + c.problem), std::string::npos) << console_history();
    }
}

// Writes down what the script asks for, one entry per action.
struct recorded_actions : script_actions {
    // The test adds its own "tick N" entries to this same list, so comparing it checks both the
    // order of the actions and the tick each one ran in.
    std::vector<std::string> log;
    void queue_key(int key) override { log.push_back("key " + std::to_string(key)); }
    void press_button(int x, int y, int key) override {
        log.push_back("press " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(key));
    }
    void move_pointer(int x, int y) override {
        log.push_back("move " + std::to_string(x) + " " + std::to_string(y));
    }
    void write_shot(const std::string& file) override { log.push_back("shot " + file); }
    void write_state(const std::string& file) override { log.push_back("state " + file); }
    void quit() override { log.push_back("quit"); }
    void hold_key(int key, bool held) override {
        log.push_back((held ? "hold " : "release ") + std::to_string(key));
    }
    void check(const script_command& expectation) override {
        // The value alone is enough here because the runner cases use room expects, and a room
        // number is kept in value.
        log.push_back("expect " + std::to_string(expectation.value));
    }
};

// One step is one tick. Commands that take no time run on within a step until one that does ends
// it: in the second case two states, a shot and the Enter key share tick 1, and the last state
// falls in tick 2. Typing takes a tick for each character, and "wait 0" takes none.
TEST(ScriptRunner, OnlyKeysClicksTypingAndWaitsTakeTicks) {
    struct runner_case {
        const char* script;
        std::vector<std::string> log;  // the actions, after the tick they run in
    };
    // In the first case a and b take ticks 1 and 2, "wait 2" takes 3 and 4, Esc 5 and the click 6,
    // so the rest share tick 7. The key numbers are decimal here: 61697 is 0xF101 and 61954 is
    // 0xF202.
    const runner_case cases[] = {
        {"type ab;wait 0;wait 2;key Esc;click 3 4 right;move 5 6;shot a.png;state b.json;quit",
         {"tick 1", "key 97", "tick 2", "key 98", "tick 3", "tick 4", "tick 5", "key 27", "tick 6",
          "press 3 4 61954", "tick 7", "move 5 6", "shot a.png", "state b.json", "quit"}},
        {"state a.json;state b.json;shot c.png;key Enter;state d.json",
         {"tick 1", "state a.json", "state b.json", "shot c.png", "key 13", "tick 2", "state d.json"}},
        {"move 1 2;click 3 4;click 5 6;wait 1;shot a.png",
         {"tick 1", "move 1 2", "press 3 4 61697", "tick 2", "press 5 6 61697", "tick 3", "tick 4", "shot a.png"}},
        {"wait 0;shot a.png", {"tick 1", "shot a.png"}},
        {"hold Ctrl+F;wait 1;release ctrl+f;key Enter",
         {"tick 1", "hold 6", "tick 2", "release 6", "key 13"}},
        {"expect room 3;key Enter;expect room 4;expect room 5",
         {"tick 1", "expect 3", "key 13", "tick 2", "expect 4", "expect 5"}},
    };
    for (const runner_case& c : cases) {
        script_runner runner(parse_script(c.script, ';').commands);
        recorded_actions actions;
        int ticks = 0;
        while (!runner.done()) {
            actions.log.push_back("tick " + std::to_string(++ticks));
            runner.step(actions);
        }
        EXPECT_EQ(actions.log, c.log) << c.script;
        // A step after the script is done must add nothing to the log.
        runner.step(actions);
        EXPECT_EQ(actions.log.size(), c.log.size()) << c.script;
    }
}

// At the fastest speed the game counts its cycles in variable 200, one a
// tick: state files written one after another show the same count, and
// only waits, keys and typing move it on.
TEST(ScriptRun, LinesWithoutATickDescribeTheSameMoment) {
    test::game_folder game;
    game.add_resource(RES_LOGIC, 0, assemble_logic("assignn 10 0\nincrement 200\nreturn"));
    game.add_objects({{"key", 1}});
    test::temp_dir home;
    const auto at = [&home](const char* name) { return home.file(name); };
    const std::string script = home.write("run.txt", "wait 5\n"
                                                     "state " + at("a.json") + "\n"
                                                     "# a comment between them\n"
                                                     "shot " + at("a.png") + "\n"
                                                     "move 10 10\n"
                                                     "state " + at("b.json") + "\n"
                                                     "key Tab\n"
                                                     "state " + at("c.json") + "\n"
                                                     "type xy\n"
                                                     "wait 3\n"
                                                     "state " + at("d.json") + "\n");
    const auto result = test::run_korvel({"--headless", "--script", script, game.path()}, home.str());
    ASSERT_EQ(result.status, 0) << result.output;
    const std::string a = test::read_file(home.file("a.json"));
    ASSERT_FALSE(a.empty()) << result.output;
    // The whole text is compared, not just the counter, so the comment, the shot and the pointer
    // move between the two files may not change anything the state file records.
    EXPECT_EQ(test::read_file(home.file("b.json")), a);
    const int at_a = test::state_var(test::parse_state(a), 200);
    EXPECT_EQ(test::state_var(test::read_state(home.file("c.json")), 200), at_a + 1);
    // The steps since a.json are one tick for Tab, two for the letters x and y, and three for the
    // wait.
    EXPECT_EQ(test::state_var(test::read_state(home.file("d.json")), 200), at_a + 1 + 2 + 3);
}

// A game that goes to room 2 and there sets v30 and f40, places ego and
// shows a message long enough to wrap, which waits for Enter.
void add_expect_game(test::game_folder& game) {
    // Flag 210 is a latch: the first cycle sets it and changes room, and later cycles skip that
    // block. Without it each cycle would ask for room 2 again.
    game.add_resource(RES_LOGIC, 0, assemble_logic(R"(
        if !isset 210 {
            set 210
            new.room 2
        }
        if isset 5 {
            assignn 30 7
            set 40
            load.view 0
            animate.obj 0
            position 0 40 150
            draw 0
            print "The lamp is lit, and its light falls on the path."
        }
        return
    )"));
    // A single red cel of two by two pixels is enough for object 0 to be drawn at 40 150, the
    // place the ego cases name.
    game.add_resource(RES_VIEW, 0, make::compile_view("key r red\nloop\ncel\n|rr|\n|rr|\n"));
    game.add_objects({{"lamp", 2}});
}

// Each kind of expect, with the game as it is and otherwise: a failure
// names the script's line, what was expected and what was found, ends the
// run with its own status, and the run's state and shot are written still.
TEST(ScriptRun, ExpectsPassOrEndTheRunNamingTheLine) {
    struct expect_case {
        const char* lines;  // after "wait 5", one expect to a line
        const char* failure;  // the line that fails and its text, or "" when all pass
    };
    const expect_case cases[] = {
        {"expect room 2", ""},
        {"expect room 99", "2: expected room 99, found room 2"},
        {"expect var 30 = 7\nexpect var 31 = 0", ""},
        {"expect var 30 = 8", "2: expected v30 = 8, found v30 = 7"},
        {"expect flag 40 on\nexpect flag 41 off", ""},
        {"expect flag 40 off", "2: expected f40 off, found f40 on"},
        {"expect ego 40 150", ""},
        {"expect ego 41 150", "2: expected ego at 41 150, found ego at 40 150"},
        // Wrapped on the screen, written on one line here.
        {"expect message \"The lamp is lit, and its light falls on the path.\"", ""},
        {"expect message \"The lamp is out.\"",
         "2: expected the message \"The lamp is out.\", found \"The lamp is lit, and its light falls on the path.\""},
        // Closed again, the message was still shown since the run began;
        // once checked, it is not new to the next expect message.
        {"key Enter\nwait 2\nexpect message \"The lamp is lit, and its light falls on the path.\"", ""},
        {"expect message \"The lamp is lit, and its light falls on the path.\"\nkey Enter\nwait 2\n"
         "expect message \"The lamp is lit, and its light falls on the path.\"",
         "5: expected the message \"The lamp is lit, and its light falls on the path.\", found no new message"},
        // An expect the run never comes to fails it; after a failed one,
        // the expects left are not reported again.
        {"quit\nexpect room 2", "3: expected room 2, but the run ended before this line"},
        {"expect room 99\nexpect room 2", "2: expected room 99, found room 2"},
    };
    test::game_folder game;
    add_expect_game(game);
    test::temp_dir home;
    for (const expect_case& c : cases) {
        SCOPED_TRACE(c.lines);
        const std::string script = home.write("run.script", std::string("wait 5\n") + c.lines + "\nwait 1\n");
        const std::string state = home.file("end.json"), shot = home.file("end.png");
        // The cases share one folder, so the files of the previous run are removed first;
        // otherwise the checks at the end of the loop could pass on old output. Removing a file
        // that is not there is no error.
        std::filesystem::remove(state);
        std::filesystem::remove(shot);
        const auto run = test::run_korvel(
            {"--headless", "--script", script, "--state", state, "--shot", shot, game.path()}, home.str());
        if (*c.failure) {
            EXPECT_EQ(run.status, STATUS_EXPECT) << run.output;
            // The error text is compared whole, which also proves that a second expect after a
            // failed one adds no line of its own.
            EXPECT_EQ(run.errors, "korvel: " + script + ":" + c.failure + "\n");
        } else {
            EXPECT_EQ(run.status, STATUS_OK) << run.output;
        }
        EXPECT_EQ(test::read_state(state).at("room"), 2);
        EXPECT_EQ(test::read_png(shot).width, 320);
    }
}

// A message beyond ASCII is matched in the game's character set, and a
// failure shows the message found in UTF-8, as the terminal does.
TEST(ScriptRun, AnExpectedMessageBeyondAsciiIsMatchedAndShownInUtf8) {
    struct message_case {
        const char* charset;
        const char* message;  // the logic's print, in its escapes
        const char* expected;  // the expect's text
        const char* failure;   // the failing line's text, or ""
    };
    // The doubled backslashes leave an escape such as \x82 for the logic compiler to turn into a
    // byte, while the expected texts are UTF-8 as a script would hold them. Both sides have to
    // meet in the character set given by --charset.
    const message_case cases[] = {
        {"437", "Caf\\x82 au lait", "Caf\xc3\xa9 au lait", ""},
        {"437", "Caf\\x82 au lait", "Cafe au lait",
         "2: expected the message \"Cafe au lait\", found \"Caf\xc3\xa9 au lait\""},
        {"866", "\\x8F\\xE0\\xA8\\xA2\\xA5\\xE2", "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82", ""},
        {"866", "\\x8F\\xE0\\xA8\\xA2\\xA5\\xE2", "\xd0\x9f\xd0\xbe\xd0\xba\xd0\xb0",
         "2: expected the message \"\xd0\x9f\xd0\xbe\xd0\xba\xd0\xb0\", found "
         "\"\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82\""},
    };
    test::temp_dir home;
    for (const message_case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The message is compiled into logic 0, so each case needs a game folder of its own.
        test::game_folder game;
        game.add_resource(RES_LOGIC, 0, make::compile_logic(std::string("print \"") + c.message + "\"\nreturn"));
        game.add_objects({{"lamp", 2}});
        const std::string script =
            home.write("run.script", std::string("wait 3\nexpect message \"") + c.expected + "\"\n");
        const auto run = test::run_korvel({"--headless", "--charset", c.charset, "--script", script, game.path()},
                                          home.str());
        if (*c.failure) {
            EXPECT_EQ(run.status, STATUS_EXPECT) << run.output;
            EXPECT_EQ(run.errors, "korvel: " + script + ":" + c.failure + "\n");
        } else {
            EXPECT_EQ(run.status, STATUS_OK) << run.output << run.errors;
        }
    }
}

TEST(ScriptRun, AMalformedExpectIsRefusedBeforeTheGameStarts) {
    test::game_folder game;
    add_expect_game(game);
    test::temp_dir home;
    const std::string script = home.write("bad.script", "wait 5\nexpect room two\n");
    const std::string state = home.file("end.json");
    const auto run = test::run_korvel({"--headless", "--script", script, "--state", state, game.path()},
                                      home.str());
    EXPECT_EQ(run.status, STATUS_NO_GAME);
    EXPECT_EQ(run.errors, "korvel: " + script + ", line 2: expect room needs a room number from 0 to 255\n");
    // A failed expect still leaves a state file behind; here none may exist, since no game was
    // run.
    EXPECT_FALSE(std::filesystem::exists(state));
}

// A script on standard input is read a line at a time as the run comes to
// it: the writer below sends its second part only once the run has acted on
// the first, which a reader that gathered the whole stream first would wait
// for for ever. A stream longer than any script is refused, not gathered.
TEST(ScriptRun, StandardInputIsReadLineByLineAsTheRunGoes) {
    test::game_folder game;
    game.add_resource(RES_LOGIC, 0, assemble_logic("assignn 10 0\nincrement 200\nreturn"));
    game.add_objects({{"key", 1}});
    test::temp_dir home;
    const std::string korvel = std::string(KORVEL_BINARY) + " --headless --script - " + game.path();
    const std::string a = home.file("a.json"), b = home.file("b.json");
    // The shell loop holds back "wait 3" until a.json exists, and that file appears only when
    // korvel has carried out the second line while its input is still open.
    const std::string writer = "{ echo 'wait 2'; echo 'state " + a + "'; while [ ! -e " + a +
                               " ]; do sleep 0.05; done; echo 'wait 3'; echo 'state " + b + "'; } | " + korvel;
    // The limit of 60 seconds is there because the writer and a reader that gathers its input
    // first would wait for each other without end.
    const auto fed = test::wait_korvel(test::start_program("/bin/sh", {"-c", writer}, home.str(), {}, {}),
                                       std::chrono::seconds(60));
    ASSERT_EQ(fed.status, 0) << fed.output;
    // Exactly the three ticks of "wait 3" lie between the files: the time korvel spends waiting
    // for the writer's next line must not count as game cycles.
    EXPECT_EQ(test::state_var(test::read_state(b), 200), test::state_var(test::read_state(a), 200) + 3);

    // The 17000000 bytes sent are a little over the limit of 16777216, which is 16 times 1024
    // times 1024. The lines are pointer moves, valid commands that take no tick, so it is the size
    // and not a bad line that gets the stream refused.
    const auto flood = test::wait_korvel(
        test::start_program("/bin/sh", {"-c", "yes 'move 1 1' | head -c 17000000 | " + korvel}, home.str(), {}, {}),
        std::chrono::seconds(60));
    EXPECT_EQ(flood.status, STATUS_NO_GAME) << flood.output;
    EXPECT_NE(flood.errors.find("korvel: standard input: is larger than 16777216 bytes"), std::string::npos)
        << flood.errors;
}

}  // namespace
}  // namespace korvel
