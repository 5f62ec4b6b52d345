/*
 * Writes a small game to a temporary folder once per process, then brings the interpreter to the
 * same known point in it on each call. The resources and the set-up logic belong together: the
 * logic's numbers name the pictures, views and items that the folder holds.
 */
#include "common/save_fixture.h"

#include <memory>

#include "core/game_state.h"
#include "core/status.h"
#include "driver/program.h"
#include "logic/executor.h"
#include "resources/resource_loader.h"
#include "support/game_folder.h"
#include "logic_compiler.h"
#include "support/recording_driver.h"
#include "support/view_builder.h"

namespace korvel::fuzz {

namespace {

// Picture commands take a variable, so 50 is first set to 1 to load picture 1. In the same way put
// 1 40 moves item 1, the lamp, to room 9.
constexpr char SETUP_LOGIC[] = R"(
    set.game.id 1
    assignn 0 3  assignn 30 7  set 200
    set.string 2 2  set.horizon 40
    get 0  assignn 40 9  put 1 40
    assignn 50 1  load.pic 50  draw.pic 50
    load.view 1  load.view 2  add.to.pic 2 0 0 20 60 5 0
    animate.obj 5  set.view 5 1  set.loop 5 1  position 5 30 100  draw 5
    animate.obj 6  set.view 6 2  position 6 90 120  draw 6
    show.pic
    return
    message 1 "FUZZSAVE"
    message 2 "a string to keep"
)";

std::unique_ptr<test::game_folder> game;

void build_game() {
    game = std::make_unique<test::game_folder>();
    const auto dot = test::pixel_cel({"12", "34"}, 0);
    const auto bar = test::pixel_cel({"5555"}, 0);
    game->add_resource(RES_LOGIC, 0, assemble_logic("return"));
    game->add_resource(RES_LOGIC, 1, assemble_logic(SETUP_LOGIC));
    game->add_resource(RES_PICTURE, 1, {0xF0, 0x02, 0xF8, 0x10, 0x10, 0xFF});
    game->add_resource(RES_PICTURE, 2, {0xF0, 0x05, 0xF6, 0, 40, 159, 167, 0xFF});
    // Two loops are needed, because the set-up logic puts object 5 on loop 1.
    game->add_resource(RES_VIEW, 1, test::build_view({{dot, bar}, {{1, 0}, {1, 0}}, ""}));
    game->add_resource(RES_VIEW, 2, test::build_view({{bar}, {{0}}, ""}));
    game->add_objects({{"key", 4}, {"lamp", 255}, {"rope", 7}});
}

}  // namespace

bool start_save_game() {
    if (!game) build_game();
    install_recording_driver();
    if (detect_game(&game->path()) != STATUS_OK || load_game() != STATUS_OK) return false;
    state.listed_version = -1;  // no warning box about an unknown game
    // Logic 1 is run directly, outside the game's cycle, so its set-up happens once per call.
    run_logic(1);
    return true;
}

}  // namespace korvel::fuzz
