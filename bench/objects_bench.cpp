// Object update speed: a room of a shared game with ego walking and the
// room's own objects cycling, run through the whole interpreter cycle
// (motion, the room's logics, loops, cels, steps and the sprite lists) on
// the headless display, with the double-width picture shown as the program
// shows it by default and the console closed, as it is after the first
// seconds of play.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "console/console.h"
#include "console/console_commands.h"
#include "core/anim_object.h"
#include "core/game_state.h"
#include "core/options.h"
#include "core/platform_driver.h"
#include "core/reserved.h"
#include "core/status.h"
#include "driver/cycle.h"
#include "driver/program.h"
#include "objects/click_walk.h"
#include "graphics/screen.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/script.h"
#include "shared_games.h"
#include "support/fresh_start.h"
#include "ui/poll_step.h"

namespace korvel {
namespace {

constexpr int CYCLES = 10000;

std::string shared_game(const char* name) { return (shared_games() / name).string(); }

// The first room where ego walks.
struct benchmark_room {
    const char* game;
    int room;
};

// The title waits for a key, and rooms greet ego with message boxes: a
// player's Enter every 20 ticks answers them, during the start and whenever
// the room shows one later.
std::vector<script_command> press_enter_now_and_then() {
    std::string keys;
    for (int i = 0; i < 2000; ++i) keys += "wait 20; key Enter; ";
    return parse_script(keys + "wait 1000000000", ';').commands;
}

// A player who has pressed nothing yet, looking at the title.
std::vector<script_command> press_nothing() { return parse_script("wait 1000000000", ';').commands; }

// The game starts as the program starts it and runs on the clock until ego
// has spent SETTLE_CYCLES in the room.
constexpr int SETTLE_CYCLES = 200;
constexpr int START_CYCLES = 5000;

bool enter_room(const benchmark_room& where, std::vector<script_command> keys) {
    start_fresh();
    register_console_commands();  // the loading lines stay in the log
    std::string folder = shared_game(where.game);
    if (detect_game(&folder) != STATUS_OK || load_game() != STATUS_OK) return false;
    install_platform_driver(std::make_unique<headless_display>(std::move(keys), true));
    platform().open_display();
    seed_random_with(1);
    options.hires_mode = 1;
    hide_console();
    state.run_state = 2;  // a game running: the console stays closed
    set_flag(FLAG_GAME_STARTED, 1);
    set_flag(FLAG_NEW_ROOM, 1);
    set_flag(FLAG_SOUND_ON, 1);
    set_var(VAR_CYCLE_DELAY, 2);
    state.graphics_mode = 1;
    state.clock_on = 1;
    state.input_mode = input_none;
    state.input_row = 22;
    int settled = 0;
    for (int cycles = 0; cycles < START_CYCLES && settled < SETTLE_CYCLES && state.quit_request == 0;) {
        if (poll_step() != 1) continue;
        run_cycle();
        set_flag(FLAG_INPUT_PARSED, 0);
        set_flag(FLAG_SAID_MATCHED, 0);
        ++cycles;
        settled = get_var(VAR_ROOM) == where.room ? settled + 1 : 0;
    }
    hide_console();
    return settled == SETTLE_CYCLES && console_height() == 0;
}

std::string not_there(const benchmark_room& where, const char* doing) {
    return std::string(where.game) + " is not beside the project, or " + doing + " in room " +
           std::to_string(where.room) + " after the start (room " + std::to_string(get_var(VAR_ROOM)) +
           ", console rows " + std::to_string(console_height()) + ")";
}

// Ego walks right and left along its row, as the arrow keys make it, turning
// every STRETCH cycles; the room's other objects keep cycling.
constexpr int STRETCH = 60;
constexpr int RIGHT = 3, LEFT = 7;

void keep_ego_walking(int cycle) {
    anim_object& ego = state.anim_objects[0];
    state.player_control = 1;
    ego.motion = MOTION_NORMAL;
    ego.direction = uint8_t(cycle / STRETCH % 2 ? LEFT : RIGHT);
    ego.flags |= OBJ_UPDATING;
}

// One iteration is 10,000 cycles; items are cycles.
void room_cycles(benchmark::State& run, benchmark_room where) {
    if (!enter_room(where, press_enter_now_and_then()) || !(state.anim_objects[0].flags & OBJ_DRAWN)) {
        run.SkipWithError(not_there(where, "ego was not walking").c_str());
        return;
    }
    for (auto _ : run) {
        for (int i = 0; i < CYCLES; ++i) {
            keep_ego_walking(i);
            run_cycle();
        }
    }
    run.SetItemsProcessed(run.iterations() * CYCLES);
    run.counters["ego_x"] = state.anim_objects[0].x;
}

// The game as it stands before the player's first key: the title's own
// objects move and cycle, and nothing else changes.
void title_cycles(benchmark::State& run, benchmark_room where) {
    if (!enter_room(where, press_nothing())) {
        run.SkipWithError(not_there(where, "the title was not showing").c_str());
        return;
    }
    for (auto _ : run) {
        for (int i = 0; i < CYCLES; ++i) run_cycle();
    }
    run.SetItemsProcessed(run.iterations() * CYCLES);
}

// A click in the bedroom planned as the click walk plans it, from where ego
// stands after the start: to the floor past the bed's far corner (a way
// around the bed), and into the bed itself, which no way reaches, so the
// search visits every position open to ego first. Items are clicks.
struct click_case {
    int x, y;  // the click's play-area point
};

void click_walk_plans(benchmark::State& run, click_case click) {
    const benchmark_room bedroom{"demoquest", 2};
    if (!enter_room(bedroom, press_enter_now_and_then()) || !(state.anim_objects[0].flags & OBJ_DRAWN)) {
        run.SkipWithError(not_there(bedroom, "ego was not standing").c_str());
        return;
    }
    set_click_walk_style(click_walk_style::around);
    anim_object& ego = state.anim_objects[0];
    ego.flags |= OBJ_MOUSE_TARGET;
    ego.target_x = uint8_t(click.x);
    ego.target_y = uint8_t(click.y);
    for (auto _ : run) {
        plan_click_walk();
        benchmark::DoNotOptimize(click_walk_corners());
    }
    run.SetItemsProcessed(run.iterations());
}

BENCHMARK_CAPTURE(click_walk_plans, around_the_bed, click_case{56, 96})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(click_walk_plans, into_the_bed, click_case{40, 112})->Unit(benchmark::kMicrosecond);

// The first rooms of DemoQuest (the bedroom) and Let Them Eat Cake (the cottage).
BENCHMARK_CAPTURE(room_cycles, demoquest_bedroom, benchmark_room{"demoquest", 2})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(room_cycles, ltec_cottage, benchmark_room{"ltec", 6})->Unit(benchmark::kMillisecond);
// Buddhies' title draws one sprite of nearly the play area's width.
BENCHMARK_CAPTURE(title_cycles, buddhies_title, benchmark_room{"buddhies", 1})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvel
