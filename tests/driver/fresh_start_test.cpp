// A fresh start leaves nothing of an earlier run behind: a fixture game run,
// then all sorts of state changed in the logic, the console, the menus and
// the rest, then a fresh start and the same run again, plays exactly as the
// first run did.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "console/console.h"
#include "core/context.h"
#include "core/failure.h"
#include "core/game_clock.h"
#include "core/game_state.h"
#include "core/options.h"
#include "core/pointer.h"
#include "core/status.h"
#include "core/ticks.h"
#include "driver/cycle.h"
#include "driver/program.h"
#include "graphics/screen.h"
#include "graphics/text.h"
#include "input/input_mode.h"
#include "input/keys.h"
#include "logic/command_table.h"
#include "logic/executor.h"
#include "logic_compiler.h"
#include "objects/sprites.h"
#include "resources/dictionary.h"
#include "resources/objects_file.h"
#include "resources/resource_loader.h"
#include "savegame/replay_list.h"
#include "savegame/save_game.h"
#include "sound/synth.h"
#include "support/fresh_start.h"
#include "support/game_folder.h"
#include "support/recording_driver.h"
#include "support/temp_dir.h"
#include "ui/menu.h"
#include "ui/message_window.h"

namespace korvel {
namespace {

// A menu, a controller, a message window, a random number, typed input,
// and the status line; the game quits after 40 cycles.
constexpr char LOGIC0[] = R"(
    if equaln 200 0 {
        set.menu 1  set.menu.item 2 10  submit.menu
        set.key 3 0 5
        random 1 250 203
        accept.input  status.line.on
        assignn 200 1
    }
    if controller 5 { increment 201 }
    if said 20 { increment 204  print 3 }
    increment 202
    if greatern 202 40 { quit 1 }
    return
    message 1 "Game"
    message 2 "Count"
    message 3 "Korvel"
)";

// What a run leaves to be seen.
struct run_trace {
    std::array<uint8_t, 256> vars;
    std::array<uint8_t, 32> flags;
    recording_driver::image shown;
    std::array<uint8_t, FRAME_WIDTH * FRAME_HEIGHT> frame, console_plane;
    std::string console;
    std::deque<std::string> messages;
    std::vector<std::string> menu_titles;
    int menu_number, item_number;
    bool menu_allowed;
    std::string input_text;
    std::array<int, 4> debug;  // the debugger's mode, steps, logic 0 trace and opcodes
    int clock_tests, call_depth;
    uint32_t game_ticks;
    uint64_t ticks;
    int pointer_x, pointer_y;
    std::string failure, runaway;
    size_t replays, sprites;
    int quit_args;
    int playing_sound;

    bool operator==(const run_trace&) const = default;
};

run_trace play(const test::game_folder& game) {
    launch.have_seed = true;
    launch.seed = 7;
    EXPECT_EQ(detect_game(&game.path()), STATUS_OK);
    EXPECT_EQ(load_game(), STATUS_OK);
    state.listed_version = -1;  // no warning about an unknown game to wait for
    set_var(24, 38);  // the input line's length, as the run loop sets it
    state.text_fg = 15;
    recording_driver& driver = install_recording_driver();
    // Ctrl+C, a typed "look" and the Enter that closes its window, four
    // ticks apart once the first cycles have set the game up.
    driver.keys_at_ticks = {0, 0, 0, 0};
    for (const int key : {3, int('l'), int('o'), int('o'), int('k'), KEY_ENTER, KEY_ENTER})
        driver.keys_at_ticks.insert(driver.keys_at_ticks.end(), {key, 0, 0, 0});
    EXPECT_EQ(run_game(), STATUS_OK);
    run_trace t;
    t.vars = state.vars;
    t.flags = state.flags;
    t.shown = driver.back_buffer;
    t.frame = frame_buffer();
    t.console_plane = console_layer();
    t.console = console_history();
    t.messages = message_history();
    for (const menu& m : menus()) t.menu_titles.push_back(m.title);
    t.menu_number = current_menu();
    t.item_number = current_item();
    t.menu_allowed = menu_enabled();
    t.input_text = state.input_text;
    t.debug = {debugger().debug_mode, debugger().debug_steps, debugger().trace_logic0, debugger().show_opcodes};
    t.clock_tests = clock_tests();
    t.call_depth = ctx().logic.call_depth;
    t.game_ticks = tick_count();
    t.ticks = ticks_counted();
    t.pointer_x = pointer().x;
    t.pointer_y = pointer().y;
    t.failure = failure_cause();
    t.runaway = runaway_report();
    t.replays = replay_list().size();
    t.sprites = updating_list().size() + static_list().size();
    t.quit_args = action_command(find_action("quit")).arg_count;
    t.playing_sound = synth().playing_sound;
    unload_game();
    return t;
}

// Leaves something behind in every corner a later run could see.
void disturb() {
    debugger() = {true, 3, false, true};
    ctx().logic.call_depth = 7;
    ctx().logic.seconds_tests = 9;
    adjust_commands_for_version(0x2089);  // quit takes no argument there
    console_print("left behind\n");
    close_console_after(-1);
    console_for_chooser(true);
    set_menu("Left");
    set_menu_item("Behind", 11);
    allow_menu(0);
    ctx().menus.cursor = {1, 1, true, true, 1};  // a load keeps the cursor
    set_pointer(100, 90);
    set_input_mode(input_none);
    note_failure("left behind");
    count_tick();
    frame_buffer().fill(5);
    console_layer().fill(6);
    set_show_position(1);
    select_charset(charset::cp866);
    set_autosave(true);
    state.vars.fill(9);
    synth().playing_sound = 4;
}

TEST(FreshStart, LeavesNothingOfTheRunBefore) {
    const test::temp_dir home;  // the settings a game's load reads
    const test::scoped_env home_env{"HOME", home.str()};
    const test::scoped_env config_env{"XDG_CONFIG_HOME", home.str()};
    test::game_folder game;
    game.add_resource(RES_LOGIC, 0, assemble_logic(LOGIC0));
    game.add_objects({{"key", 1}});
    game.add_words({{"look", 20}});

    start_fresh();
    const run_trace first = play(game);
    ASSERT_EQ(first.vars[201], 1);  // the controller fired
    ASSERT_EQ(first.vars[204], 1);  // the typed line was understood
    ASSERT_EQ(first.messages, std::deque<std::string>{"Korvel"});

    disturb();
    start_fresh();
    const run_trace second = play(game);
    EXPECT_TRUE(second == first);
    EXPECT_EQ(second.vars, first.vars);
    EXPECT_EQ(second.console, first.console);
    EXPECT_EQ(second.quit_args, first.quit_args);
    EXPECT_EQ(second.menu_titles, first.menu_titles);
    start_fresh();
}

}  // namespace
}  // namespace korvel
