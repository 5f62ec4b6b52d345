#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_commands.h"
#include "core/game_state.h"
#include "core/options.h"
#include "core/version.h"
#include "driver/program.h"
#include "graphics/screen.h"
#include "graphics/text.h"
#include "input/keys.h"
#include "logic/command_table.h"
#include "logic/executor.h"
#include "logic/logic_fixture.h"
#include "reference.h"
#include "resources/resource_access.h"
#include "resources/resource_loader.h"
#include "support/fresh_start.h"
#include "support/game_folder.h"
#include "support/temp_dir.h"
#include "ui/message_window.h"

namespace korvel {
namespace {

class ConsoleCommands : public logic_test {
protected:
    void SetUp() override {
        logic_test::SetUp();
        init_graphics();
        register_console_commands();
        state.run_state = 2;
        close_console_after(-1);
    }
    void TearDown() override { start_fresh(); }

    // The result of the line and the lines it printed.
    int eval(const std::string& line, std::vector<std::string>* printed = nullptr) {
        // Only the text appended after this offset counts as the line's output. The loop below
        // cuts it at each newline, so a tail without one is not reported.
        const size_t before = console_history().size();
        const int result = eval_console_line(line);
        if (printed) {
            printed->clear();
            std::string text = console_history().substr(before);
            for (size_t at; (at = text.find('\n')) != std::string::npos; text.erase(0, at + 1))
                printed->push_back(text.substr(0, at));
        }
        return result;
    }
    std::vector<std::string> output(const std::string& line) {
        std::vector<std::string> printed;
        // For lines that must succeed: a nonzero result fails the test, but the printed lines are
        // still returned for the caller's own comparison.
        EXPECT_EQ(eval(line, &printed), 0) << line;
        return printed;
    }
    // Keys typed on the console, one a tick, as the player types them.
    void type_at_ticks(const std::string& text) {
        // Enter arrives as 13, not as the newline of the test's string. The cast keeps characters
        // above 127 from becoming negative key codes.
        for (const char c : text) driver->keys_at_ticks.push_back(c == '\n' ? 13 : (unsigned char)c);
    }
};

TEST_F(ConsoleCommands, FlagAndVariableForms) {
    struct row {
        const char* line;
        int result;
        const char* printed;  // the one line printed, or null
    };
    set_flag(5, 1);
    set_var(30, 7);
    // A line that names nothing says which part was not understood.
    const row rows[] = {
        {"f5", 0, "TRUE"},
        {"f6", 0, "FALSE"},
        {"v30", 0, "  7"},
        {"  v30  ", 0, "  7"},
        {"v300", 255, "v300: variables are numbered 0 to 255"},
        {"f256=1", 255, "f256=1: flags are numbered 0 to 255"},
        {"v256=1", 255, "v256=1: variables are numbered 0 to 255"},
        {"f5x", 255, "f5x: no command or action of that name (help lists them)"},
        {"frob 1 2", 255, "frob: no command or action of that name (help lists them)"},
        {"isset 5", 255, "isset is a test: only actions run here"},
        {"", 0, nullptr},
    };
    for (const row& r : rows) {
        std::vector<std::string> printed;
        EXPECT_EQ(eval(r.line, &printed), r.result) << r.line;
        EXPECT_EQ(printed, r.printed ? std::vector<std::string>{r.printed} : std::vector<std::string>{}) << r.line;
    }
    EXPECT_EQ(get_var(0), 0);  // v256=1 and f256=1 changed nothing
    EXPECT_EQ(get_flag(0), 0);
}

// An assignment reads any base; a value the flag or variable cannot take,
// or no number at all, is refused with a line and changes nothing.
TEST_F(ConsoleCommands, AssignmentsReadAnyBaseAndRefuseWhatTheyCannotHold) {
    struct row {
        const char* line;
        int var30;
        bool flag5;
        const char* printed;  // the one line printed, or null
    };
    const row rows[] = {
        {"v30=0x10", 16, false, nullptr},
        {"v30=010", 8, false, nullptr},
        {"v30=300", 8, false, "v30=300: a variable holds 0 to 255; nothing set"},
        {"v30=0x", 8, false, "v30=0x: 0x is not a number; nothing set"},
        {"v30=", 8, false, "v30=: no number; nothing set"},
        {"v30=7z", 8, false, "v30=7z: 7z is not a number; nothing set"},
        {"f5=1", 8, true, nullptr},
        {"f5=7", 8, true, "f5=7: a flag is 0 or 1; nothing set"},
        {"f5=0", 8, false, nullptr},
    };
    for (const row& r : rows) {
        std::vector<std::string> printed;
        EXPECT_EQ(eval(r.line, &printed), 0) << r.line;
        EXPECT_EQ(printed, r.printed ? std::vector<std::string>{r.printed} : std::vector<std::string>{}) << r.line;
        EXPECT_EQ(get_var(30), r.var30) << r.line;
        EXPECT_EQ(get_flag(5), r.flag5) << r.line;
    }
}

TEST_F(ConsoleCommands, SwitchesTakeOnlyOnOrOff) {
    struct row {
        const char* line;
        const char* usage;  // null when the switch took
    };
    const row rows[] = {{"hires On", "Usage: hires on|off"}, {"hires", "Usage: hires on|off"},
                        {"logic0 of", "Usage: logic0 on|off"}, {"opcode on x", "Usage: opcode on|off"},
                        {"opcode on", nullptr},               {"logic0 off", nullptr},
                        {"hires off", nullptr}};
    for (const row& r : rows) {
        EXPECT_EQ(output(r.line), r.usage ? std::vector<std::string>{r.usage} : std::vector<std::string>{}) << r.line;
    }
    EXPECT_TRUE(debugger().show_opcodes);
    EXPECT_FALSE(debugger().trace_logic0);
    EXPECT_EQ(options.hires_mode, 0);
}

TEST_F(ConsoleCommands, HelpListsTheCommandsInOrder) {
    const std::vector<std::string> help = output("help");
    ASSERT_EQ(help.size(), 26u);
    EXPECT_EQ(help[0], "Command Description");
    EXPECT_EQ(help[1], "------- --------------------------------");
    // The lines that are not commands come first: flags, variables, actions.
    EXPECT_EQ(help[2], "fN vN   Show flag N or variable N");
    EXPECT_EQ(help[3], "fN=X    Set flag N to 0 or 1");
    EXPECT_EQ(help[4], "vN=X    Set variable N to 0..255 (0x10)");
    EXPECT_EQ(help[5], "ACTION  Run a logic action: new.room 5");
    EXPECT_EQ(help[6], "agiver  Show emulated Sierra AGI version");
    EXPECT_EQ(help[8], "debug   Stop interpreter execution");
    EXPECT_EQ(help[20], "ver     Show interpreter version");
    EXPECT_EQ(help[21], "break   Stop at LOGIC OFFSET, FILE:LINE");
    EXPECT_EQ(help[25], "where   Show the chain of logic calls");
    for (const std::string& line : help) EXPECT_LE(line.size(), 40u) << line;
    EXPECT_EQ(output("help quit"), std::vector<std::string>{"Quit the interpreter"});
    // An action or a test: its line of korvel-make's reference.
    const std::string reference = make::command_reference(make::reference_format::text);
    for (const char* name : {"load.pic", "position", "isset", "said"}) {
        const std::vector<std::string> line = output(std::string("help ") + name);
        ASSERT_EQ(line.size(), 1u) << name;
        EXPECT_NE(reference.find("\n" + line[0] + "\n"), std::string::npos) << line[0];
        EXPECT_NE(line[0].find(std::string(" ") + name + " "), std::string::npos) << line[0];
    }
    EXPECT_EQ(output("help frob"), std::vector<std::string>{"Unknown command or no help available"});
    EXPECT_EQ(output("ver"), std::vector<std::string>{KORVEL_VERSION});
}

TEST_F(ConsoleCommands, AgiverPrintsBothNumberingsOfTheVersion) {
    set_current_loader(&v2_loader());
    // The version is stored as hexadecimal digits that read as decimal ones. 0x2917 prints its
    // first digit, a point and the other three; with a leading 3, ".002." goes between, so 0x3149
    // becomes 3.002.149.
    const std::pair<int, const char*> rows[] = {{0x2917, "2.917"}, {0x2089, "2.089"}, {0x3149, "3.002.149"}};
    for (const auto& [version, text] : rows) {
        current_loader()->version = version;
        EXPECT_EQ(output("agiver"), std::vector<std::string>{text});
    }
}

TEST_F(ConsoleCommands, VarsShowFiveAColumnUpTo254) {
    set_var(0, 7);
    set_var(254, 254);
    // Set to a value that would stand out, because the listing ends at 254 and must leave this
    // variable out.
    set_var(255, 99);
    const std::vector<std::string> vars = output("vars");
    // Variables 0 to 254 are 255 entries, and five a line make 51 lines. An entry takes eight
    // characters, so a line has exactly 40.
    ASSERT_EQ(vars.size(), 51u);  // each line fills the 40 columns without wrapping
    EXPECT_EQ(vars.front(), "000:  7 001:  0 002:  0 003:  0 004:  0 ");
    EXPECT_EQ(vars.back(), "250:  0 251:  0 252:  0 253:  0 254:254 ");
}

TEST_F(ConsoleCommands, FlagsShowTenALine) {
    set_flag(1, 1);
    set_flag(255, 1);
    const std::vector<std::string> flags = output("flags");
    // One heading and 26 rows; the last row starts at 250 and holds only the six flags up to 255.
    ASSERT_EQ(flags.size(), 27u);
    EXPECT_EQ(flags[0], "    0 1 2 3 4 5 6 7 8 9 ");
    EXPECT_EQ(flags[1], "  0 F T F F F F F F F F ");
    EXPECT_EQ(flags[26], "250 F F F F F T ");
}

TEST_F(ConsoleCommands, ActionsRunByNameWithTheirArgumentCount) {
    state.anim_objects[0].x = 12;
    state.anim_objects[0].y = 34;
    EXPECT_EQ(output("get.posn 0 30 31"), std::vector<std::string>{});
    EXPECT_EQ(get_var(30), 12);
    EXPECT_EQ(get_var(31), 34);
    // Arguments take the same bases as assignments: 0x0e is 14 here, and 017 below is octal 15.
    EXPECT_EQ(output("set 0x0e"), std::vector<std::string>{});
    EXPECT_EQ(get_flag(14), 1);
    EXPECT_EQ(output("assignn 41 017"), std::vector<std::string>{});
    EXPECT_EQ(get_var(41), 15);
    // Unlike "v30=300", which wraps, an action's argument must be a whole number from 0 to 255,
    // and one bad argument keeps the action from running.
    const std::pair<const char*, const char*> wrong[] = {
        {"get.posn 0 40", "AGI command wants 3 arguments"},
        {"assignn 40 1 2 3 4 5 6", "AGI command wants 2 arguments"},  // a sixth is not even read
        {"set", "AGI command wants 1 arguments"},
        {"new.room 300", "new.room: 300 is not a number from 0 to 255; not run"},
        {"assignn 40 300", "assignn: 300 is not a number from 0 to 255; not run"},
        {"assignn 40 0x", "assignn: 0x is not a number from 0 to 255; not run"},
        {"assignn 40 5x", "assignn: 5x is not a number from 0 to 255; not run"},
    };
    for (const auto& [line, message] : wrong) EXPECT_EQ(output(line), std::vector<std::string>{message}) << line;
    // The refused lines left no trace: variable 40, their target, is still 0 and no room change is
    // pending.
    EXPECT_EQ(get_var(40), 0);
    EXPECT_EQ(state.new_room_pending, 0);
}

// Before any logic ran there is no message to print.
TEST_F(ConsoleCommands, AMessageActionWithoutALogicPrintsNothing) {
    EXPECT_EQ(output("print 1"), std::vector<std::string>{"print: logic 0 has no message 1"});
    EXPECT_TRUE(message_history().empty());
}

// debug stops before the next instruction; step 3 runs three, each with
// its trace line, and stops again; cont runs the rest untraced.
TEST_F(ConsoleCommands, StepRunsTheGrantedInstructionsAndStops) {
    install_logic(1, "assignn 30 1 assignn 31 2 assignn 32 3 assignn 33 4 return");
    eval("debug");
    type_at_ticks("step 3\nv32\nv33\ncont\n");
    EXPECT_EQ(run_logic(1), 1);
    EXPECT_EQ(get_var(33), 4);
    const std::string& log = console_history();
    const size_t traced = log.find("001:0002 assignn v30[0],1\n001:0005 assignn v31[0],2\n001:0008 assignn v32[0],3\n");
    ASSERT_NE(traced, std::string::npos) << log;
    // Stopped before the fourth: it had not run, the third had.
    const size_t stopped = log.find("$v32\n  3\n$v33\n  0\n$cont", traced);
    EXPECT_NE(stopped, std::string::npos) << log;
    EXPECT_EQ(log.find("001:000b"), std::string::npos);
    EXPECT_FALSE(debugger().debug_mode);
}

// A break stops before its instruction and a watch after the one that
// changed the variable; where names the chain of calls; cont goes on.
TEST_F(ConsoleCommands, BreaksAndWatchesStopWhereTheySay) {
    install_logic(1, "assignn 30 1 assignn 31 2 assignn 32 3 return");
    install_logic(0, "call 1 return");
    eval("break 1 0005");
    eval("watch v32");
    type_at_ticks("v31\nwhere\ncont\nv32\ncont\n");
    EXPECT_EQ(run_logic(0), 1);
    const std::string& log = console_history();
    EXPECT_NE(log.find("Break 1 at 001:0005\n$v31\n  0\n$where\n001:0005\nfrom 000:0002\n$cont\n"
                       "Watch 2: v32 was 0, is 3\nby 001:0008 assignn v32[3],3\n$v32\n  3\n$cont"),
              std::string::npos)
        << log;
    EXPECT_EQ(output("breaks"), (std::vector<std::string>{"1 break 001:0005", "2 watch v32, now 3"}));
    EXPECT_EQ(output("delete 1"), std::vector<std::string>{"Deleted 1"});
    EXPECT_EQ(output("breaks"), std::vector<std::string>{"2 watch v32, now 3"});
    set_var(32, 0);
    EXPECT_EQ(output("watch f7"), std::vector<std::string>{"Watch 3: f7, now FALSE"});
    // A change typed here is no surprise: the watch takes it as it is.
    EXPECT_EQ(output("f7=1"), std::vector<std::string>{});
    install_logic(1, "reset 7 return");
    type_at_ticks("cont\n");
    run_logic(1);
    EXPECT_NE(console_history().find("Watch 3: f7 was TRUE, is FALSE\nby 001:0002 reset 7\n"), std::string::npos);
}

// Each mistake in a debugger command is a line saying what is wrong.
TEST_F(ConsoleCommands, DebuggerCommandsSayWhatIsWrong) {
    const std::pair<const char*, const char*> rows[] = {
        {"break", "Usage: break LOGIC OFFSET | break FILE:LINE"},
        {"break 300 2", "break: 300 is not a logic number from 0 to 255"},
        {"break 1 zz", "break: zz is not an offset in hexadecimal, as the trace shows"},
        {"break 010 0x10", "Break 1 at 010:0010"},  // logic 10, as the trace writes it
        {"break room.logic:x", "break room.logic:x: expected FILE:LINE, as room3.logic:14"},
        {"break room.logic:3", "break room.logic:3: the game has no korvel.map, which korvel-make game writes"},
        {"watch", "Usage: watch vN | watch fN | watch NAME"},
        {"watch v300", "watch: v300 is no vN or fN (0 to 255)"},
        {"delete", "Usage: delete N, a number breaks lists"},
        {"delete 9", "delete: no break or watch 9"},
        {"where", "No logic is running"},
    };
    for (const auto& [line, printed] : rows) EXPECT_EQ(output(line), std::vector<std::string>{printed}) << line;
    EXPECT_EQ(output("delete 1"), std::vector<std::string>{"Deleted 1"});
    EXPECT_EQ(output("breaks"), std::vector<std::string>{"No breaks or watches"});
}

// A break stops only where a statement begins: in a loaded logic an offset
// inside one (an argument, a test of an IF's conditions) is refused, naming
// where the statement around it begins; the IF, its ELSE and return take one.
TEST_F(ConsoleCommands, ABreakInsideAStatementIsRefused) {
    // 0002 IF, 0003 isset 5, 0005 end of the conditions, 0008 assignn, 000b ELSE, 000e assignn, 0011 return
    install_logic(1, "if isset 5 { assignn 30 1 } else { assignn 30 2 } return");
    const std::pair<const char*, const char*> rows[] = {
        {"break 1 0003", "break: no statement of logic 1 begins at 0003; the one around it begins at 0002"},
        {"break 1 0009", "break: no statement of logic 1 begins at 0009; the one around it begins at 0008"},
        {"break 1 0001", "break: logic 1's code begins at 0002"},
        {"break 1 0002", "Break 1 at 001:0002"},
        {"break 1 000b", "Break 2 at 001:000b"},
        {"break 1 0011", "Break 3 at 001:0011"},
    };
    for (const auto& [line, printed] : rows) EXPECT_EQ(output(line), std::vector<std::string>{printed}) << line;
    // With flag 5 on: the IF, its block up to the ELSE, which jumps to the return.
    set_flag(5, 1);
    type_at_ticks("cont\ncont\ncont\n");
    run_logic(1);
    EXPECT_NE(console_history().find("Break 1 at 001:0002\n$cont\nBreak 2 at 001:000b\n$cont\nBreak 3 at 001:0011\n"),
              std::string::npos)
        << console_history();
}

TEST_F(ConsoleCommands, StepAloneTracesOneAndLogicZeroCanBeLeftOut) {
    // One granted step must trace the first assignment of logic 1, although logic 0 runs an
    // assignment and a call before it. With logic0 off, those neither appear in the trace nor use
    // up the step. Variable 32 still reads 0 at the stop because the second assignment has not
    // run.
    install_logic(1, "assignn 31 1 assignn 32 1 return");
    install_logic(0, "assignn 30 1 call 1 return");
    eval("logic0 off");
    eval("debug");
    type_at_ticks("step\nv32\ncont\n");
    run_logic(0);
    const std::string& log = console_history();
    EXPECT_NE(log.find("001:0002 assignn v31[0],1\n$v32\n  0\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("000:"), std::string::npos) << log;
    EXPECT_EQ(get_var(32), 1);
}

TEST_F(ConsoleCommands, StepCountsReadAnyBaseAndStayPositive) {
    const std::pair<const char*, int32_t> rows[] = {
        {"step 0x10", 16}, {"step 010", 8}, {"step 0x", 0}, {"step 99999999999", INT32_MAX}, {"step", 1}};
    for (const auto& [line, steps] : rows) {
        eval(line);
        EXPECT_TRUE(debugger().debug_mode) << line;
        EXPECT_EQ(debugger().debug_steps, steps) << line;
    }
}

// Without a game the console waits for one; load starts it, and only once.
// A folder without a game, or with a game that can't be loaded, leaves the
// console waiting (and no warning about the game that was not loaded).
TEST_F(ConsoleCommands, LoadStartsAGameFromTheConsoleAlone) {
    state.run_state = 0;
    test::temp_dir nothing;
    test::game_folder broken;
    broken.add_resource(RES_LOGIC, 0, assemble_logic("return"));  // no object file
    test::game_folder game;
    game.add_resource(RES_LOGIC, 0, assemble_logic("return"));
    game.add_objects({{"key", 3}});
    const std::vector<std::string> folders = {nothing.str(), broken.path(), game.path()};
    for (const std::string& folder : folders) {
        // The 5 is the length of "load " before the path; a longer line would not fit the
        // console's input.
        ASSERT_LE(folder.size() + 5, size_t(CONSOLE_INPUT_MAX));
        type_at_ticks("load " + folder + "\n");
    }
    play_from_console();
    EXPECT_EQ(state.run_state, 2);
    // The load's prompt and the line's own are one.
    const std::vector<std::string> store = console_lines();
    EXPECT_EQ(std::vector<std::string>(store.end() - 2, store.end()),
              (std::vector<std::string>{"AGI game successfully loaded.", "$"}));
    const std::string& log = console_history();
    size_t at = 0;
    for (const std::string& folder : folders) {
        // The search goes on from the previous folder's match, so the three attempts must appear
        // in the order typed.
        at = log.find("Opening \"" + folder + "\".\n", at);
        ASSERT_NE(at, std::string::npos) << log;
        const char* outcome = folder == game.path() ? "AGI game successfully loaded.\n" : "AGI game load failed.\n";
        // Bounds the search for the outcome to this folder's attempt. After the last folder next
        // is npos, the largest size_t, so a found outcome passes, while a missing one is npos
        // itself and fails the comparison.
        const size_t next = log.find("Opening", at + 1);
        EXPECT_LT(log.find(outcome, at), next) << folder << "\n" << log;
    }
    EXPECT_TRUE(state.dir_logic[0].entry_flags & ENTRY_LOADED);
    // A second load is turned away with a message, and the object list that follows still shows
    // the loaded game.
    EXPECT_EQ(output("load " + game.path()), std::vector<std::string>{"AGI game already loaded."});
    EXPECT_EQ(output("objs"), std::vector<std::string>{"  0]key                     (  3)"});
    char sum[16];
    std::snprintf(sum, sizeof sum, "0x%05x", unsigned(state.crc));
    EXPECT_NE(log.find(std::string("Computed CRC: ") + sum), std::string::npos) << log;
    EXPECT_EQ(output("crc"), std::vector<std::string>{sum});
}

// Every action typed at the console before any game or logic: no crash,
// no read outside a buffer, and the console goes on.
TEST_F(ConsoleCommands, EveryActionRunsWithoutAGame) {
    state.run_state = 0;
    // The commands that wait get their keys from the game's side of the console.
    driver->keys_at_ticks.push_back('~');
    // Escape and Enter alternate, so a waiting command gets both in turn, whichever of them it
    // needs to finish.
    for (int i = 0; i < 2000; ++i) driver->keys_at_ticks.push_back(i % 2 ? KEY_ENTER : KEY_ESCAPE);
    for (int code = 1; code < ACTION_COUNT; ++code) {
        const agi_command& row = action_command(code);
        // Too many arguments to type; quit is the console's own command, which ends the program.
        if (row.arg_count > MAX_COMMAND_ARGS || std::string(row.name) == "quit") continue;
        std::string line = row.name;
        // Every argument is 1, which is within the accepted range, so the line passes the argument
        // checks and the action itself runs.
        for (int i = 0; i < row.arg_count; ++i) line += " 1";
        // Names the action in the message of a failure inside the loop.
        SCOPED_TRACE(line);
        EXPECT_EQ(eval_console_line(line), 0);
    }
    EXPECT_EQ(output("ver"), std::vector<std::string>{KORVEL_VERSION});
}

}  // namespace
}  // namespace korvel
