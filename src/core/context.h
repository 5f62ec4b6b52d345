// The interpreter's mutable state: the game's state, the run's options and
// a record for each subsystem, all owned by one context. Each subsystem
// reaches its own record through its functions; state and options keep
// their names (game_state.h, options.h) as the context's first two records.
//
// A fresh start (the program's, and every test fixture's) makes the whole
// context afresh in place, so nothing an earlier run left in any record can
// reach the next; what lives outside it is constant or per process, and
// says so where it is declared.
#pragma once

#include <random>

#include "core/clock_record.h"
#include "core/console_record.h"
#include "core/failure_record.h"
#include "core/game_state.h"
#include "core/input_record.h"
#include "core/logic_record.h"
#include "core/menu_record.h"
#include "core/objects_record.h"
#include "core/options.h"
#include "core/resources_record.h"
#include "core/save_record.h"
#include "core/screen_record.h"
#include "core/sound_record.h"
#include "core/text_record.h"

namespace korvel {

struct context {
    game_state game;
    run_options options;
    clock_record clock;
    // random_below's generator: Park and Miller's minimal standard with the
    // multiplier 48271; its state is always in 1..2147483646.
    std::minstd_rand random_engine;
    failure_record failure;
    resources_record resources;
    logic_record logic;
    sprite_record sprites;
    click_walk_record click_walk;
    screen_record screen;
    text_record text;
    input_record input;
    menu_state menus;
    sound_record sound;
    console_record console;
    save_record saves;
};

// The one context of the process.
context& ctx();

// Makes the context afresh in place: every record as at the program's start.
// Its address stays, so nothing that refers to it needs to follow.
void start_fresh_context();

}  // namespace korvel
