/*
 * Runs a loaded game. run_game sets the starting flags and variables, then repeats poll_step and
 * runs a cycle when the tick count makes one due. run_cycle makes the motion pass, runs logic 0
 * until no new room is pending, and then updates the objects and the screen. State is shared with
 * the scripts through variables and flags, so ego's direction is copied between its record and its
 * variable around the logic run.
 */
#include "driver/cycle.h"

#include "console/console.h"
#include "core/failure.h"
#include "core/game_clock.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/options.h"
#include "core/reserved.h"
#include "core/status.h"
#include "driver/window_title.h"
#include "graphics/screen.h"
#include "graphics/text.h"
#include "input/keyboard.h"
#include "logic/executor.h"
#include "objects/motion.h"
#include "objects/update.h"
#include "savegame/save_game.h"
#include "sound/sound.h"
#include "ui/input_line.h"
#include "ui/poll_step.h"

namespace korvel {

namespace {

anim_object& ego() { return state.anim_objects[EGO]; }

bool cycle_due() {
    // A delay of 0 makes a cycle due every time and must not reach the modulo. A delay of 2 makes
    // it due at ticks 1, 3, 5.
    const int speed = get_var(VAR_CYCLE_DELAY);
    return speed == 0 || (tick_count() + 1) % uint32_t(speed) == 0;
}

void run_logic0_until_settled() {
    int settled = run_logic(0);
    while (settled == 0 && state.quit_request == 0 && state.new_room_pending) {
        set_var(VAR_UNKNOWN_WORD, 0);
        set_var(VAR_OBJECT_EDGE, 0);
        set_var(VAR_EDGE_OBJECT, 0);
        set_flag(FLAG_INPUT_PARSED, 0);
        // Cleared before the rerun, so that only another room change repeats the loop.
        state.new_room_pending = 0;
        reset_controllers();
        settled = run_logic(0);
    }
}

// In the window the player sees the console line and the game goes on; a
// headless run has nobody to see it, so a logic that ran without end fails it.
bool runaway_fails_the_run() {
    if (!launch.headless || runaway_report().empty()) return false;
    note_failure(runaway_report());
    return true;
}

}  // namespace

void run_cycle() {
    anim_object& e = ego();
    // Under player control ego's own direction is copied out; otherwise the variable steers ego.
    // The motion pass needs this settled first.
    if (state.player_control) set_var(VAR_EGO_DIRECTION, e.direction);
    else e.direction = uint8_t(get_var(VAR_EGO_DIRECTION));
    motion_pass();

    // Kept from before the logics run, so the status line is redrawn only on a change.
    const int score = get_var(VAR_SCORE);
    const int sound = get_flag(FLAG_SOUND_ON);
    state.new_room_pending = 0;
    run_logic0_until_settled();

    reset_controllers();
    e.direction = uint8_t(get_var(VAR_EGO_DIRECTION));
    if (get_var(VAR_SCORE) != score || get_flag(FLAG_SOUND_ON) != sound) draw_status_line();
    set_var(VAR_OBJECT_EDGE, 0);
    set_var(VAR_EDGE_OBJECT, 0);
    // These flags are cleared after the logics, which have then had one cycle to see them.
    set_flag(FLAG_NEW_ROOM, 0);
    set_flag(FLAG_RESTARTED, 0);
    set_flag(FLAG_RESTORED, 0);
    if (state.graphics_mode) {
        update_objects();
        flush_screen();
    }
    show_window_title();
}

int run_game() {
    stop_sound();
    set_flag(FLAG_GAME_STARTED, 1);
    set_flag(FLAG_NEW_ROOM, 1);
    set_flag(FLAG_RESTARTED, 0);
    set_flag(FLAG_SOUND_ON, 1);
    set_var(VAR_CYCLE_DELAY, 2);
    state.graphics_mode = 1;
    state.quit_request = 0;
    state.clock_on = 1;
    state.input_mode = input_none;
    state.input_row = 22;
    if (options.agi_mouse) console_print("Using AGI Mouse 1.0 protocol\n");
    console_print("Running AGI script.\n");
    show_window_title();
    close_console_after(5);  // the console slides away unless the player keeps it
    console_prompt();
    set_flag(FLAG_INPUT_PARSED, 0);
    set_flag(FLAG_SAID_MATCHED, 0);

    int result = STATUS_OK;
    while (state.quit_request == 0) {
        if (poll_step() == 1) {
            if (cycle_due()) {
                if (!state.input_line_drawn && state.input_mode == input_normal) {
                    draw_input_line();
                    state.input_line_drawn = 1;
                }
                // Read before the cycle, because the logics may change the room.
                const int room = get_var(VAR_ROOM);
                run_cycle();
                autosave_after_cycle(room);
                set_flag(FLAG_INPUT_PARSED, 0);
                set_flag(FLAG_SAID_MATCHED, 0);
                if (runaway_fails_the_run()) {
                    result = STATUS_RESOURCE;
                    break;
                }
            }
            // 255 also ends the loop, but its status makes run_loop load the game again.
            if (state.quit_request == 255) result = STATUS_RESTART;
        }
    }
    stop_sound();
    return result;
}

}  // namespace korvel
