// Object update speed: DemoQuest's bedroom (room 2) with ego wandering and
// the room's own objects cycling, run through the whole interpreter cycle
// (motion, the room's logics, loops, cels, steps and the sprite lists) on
// the headless display.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "console/console.h"
#include "console/console_commands.h"
#include "core/anim_object.h"
#include "core/game_state.h"
#include "core/status.h"
#include "driver/cycle.h"
#include "driver/program.h"
#include "graphics/gfx_driver.h"
#include "logic/new_room.h"
#include "platform/headless/headless_display.h"

namespace korvel {
namespace {

constexpr int CYCLES = 10000;

// The shared games live beside the project: ../shared/games from the top
// of the source tree, which is one folder above this file's.
std::string demoquest() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "shared" / "games" /
            "demoquest")
        .string();
}

bool enter_bedroom() {
    reset_process_state();
    register_console_commands();  // the loading lines stay in the log
    std::string folder = demoquest();
    if (detect_game(&folder) != STATUS_OK || load_game() != STATUS_OK) return false;
    install_gfx_driver(std::make_unique<headless_display>(std::vector<script_command>{}, false));
    gfx().open_display();
    seed_random_with(1);
    state.graphics_mode = 1;
    state.input_mode = input_none;
    new_room(2);
    run_cycle();
    return state.anim_objects[0].flags & OBJ_DRAWN;
}

// Ego wanders all over the room; the room's other objects keep cycling.
void keep_ego_moving() {
    anim_object& ego = state.anim_objects[0];
    state.player_control = 0;
    ego.motion = MOTION_WANDER;
    ego.flags |= OBJ_UPDATING;
}

// One iteration is 10,000 cycles; items are cycles.
void BM_BedroomCycles(benchmark::State& run) {
    if (!enter_bedroom()) {
        run.SkipWithError("DemoQuest is not beside the project, or its bedroom did not start");
        return;
    }
    for (auto _ : run) {
        for (int i = 0; i < CYCLES; ++i) {
            keep_ego_moving();
            run_cycle();
        }
    }
    run.SetItemsProcessed(run.iterations() * CYCLES);
    run.counters["ego_x"] = state.anim_objects[0].x;
}

BENCHMARK(BM_BedroomCycles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvel
