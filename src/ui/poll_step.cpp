#include "ui/poll_step.h"

#include "core/game_clock.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/options.h"
#include "core/pointer.h"
#include "core/reserved.h"
#include "graphics/screen.h"
#include "graphics/text.h"
#include "input/keyboard.h"
#include "input/keys.h"
#include "input/wait.h"
#include "objects/click_walk.h"
#include "objects/motion.h"
#include "objects/sprites.h"
#include "resources/identify.h"
#include "ui/input_line.h"
#include "ui/menu.h"
#include "ui/message_window.h"

namespace korvel {

namespace {

constexpr char UNRECOGNISED_GAME_WARNING[] =
    "Korvel didn't recognize this game and may execute it with an incorrect interpreter "
    "version. Please check the configuration file; if this game is not listed, please "
    "contact the authors.";

anim_object& ego() { return state.anim_objects[EGO]; }

constexpr char DONT_ASK_AGAIN[] = "Don't ask again for this game";
// Wide enough for both buttons side by side, with room between them.
constexpr int UNRECOGNISED_GAME_WIDTH = 37;

// A player confirms the warning in a message box, or has the game put in
// their own list by its folder's name, so it is known from then on. A
// headless run has nobody to confirm it, so there it goes to the console
// log and the game goes on.
void warn_unrecognised_game() {
    if (launch.headless) {
        console_print("%s\n", UNRECOGNISED_GAME_WARNING);
        return;
    }
    // The blank lines leave the buttons their row.
    const std::string text = std::string(UNRECOGNISED_GAME_WARNING) + "\n\n\n";
    if (button_box(text, {"OK", DONT_ASK_AGAIN}, UNRECOGNISED_GAME_WIDTH) != 1) return;
    std::string problem;
    if (!list_game(state.crc, state.file_prefix[0] != '\0', folder_title(state.game_dir), problem))
        console_print("The game cannot be added to your game list: %s\n", problem.c_str());
}

void toggle_priority_view() {
    erase_all_sprites();
    set_show_priority(!show_priority());
    show_game_area();
    draw_all_sprites();
    show_all_sprites();
}

// Ego walks towards the clicked point at every poll, not only per cycle:
// straight, or to the next corner of the way around what is in between.
void steer_to_mouse_target() {
    anim_object& e = ego();
    if (!state.player_control || !(e.flags & OBJ_MOUSE_TARGET)) return;
    const path_point aim = click_walk_aim();
    e.direction = uint8_t(direction_to(e.x, e.y, aim.x, aim.y, e.step_size));
    if (e.direction == 0) end_motion(EGO);
}

void after_tick() {
    advance_clock();
    if (state.listed_version == 0) {
        warn_unrecognised_game();
        state.listed_version = -1;
    }
}

// The debug keys act before the console sees them, wherever the input is.
int first_look(int key) {
    if (options.agi_mouse) {
        set_var(VAR_MOUSE_X, pointer().x / 2);
        set_var(VAR_MOUSE_Y, pointer().y);
    }
    if (key == KEY_PRIORITY_VIEW) {
        toggle_priority_view();
        key = 0;
    }
    if (key == KEY_POSITION_DISPLAY) {
        set_show_position(!show_position());
        draw_status_line();
        key = 0;
    }
    steer_to_mouse_target();
    return key;
}

// Hands the key to whatever has the input; returns 0 while the menu has it.
int dispatch_key(int key) {
    if ((key & 0xFF) != 0) set_var(VAR_KEY, key & 0xFF);
    switch (state.input_mode) {
    case input_normal:
        if (!handle_key_event(key) && key != 0) edit_input_line(key);
        break;
    case input_get_string:
        handle_key_event(key);
        edit_entry(key);
        break;
    case input_menu:
        menu_key(key);
        return 0;
    case input_none:
        handle_key_event(key);
        if (key != 0) state.pending_key = key;
        break;
    default:
        break;
    }
    return 1;
}

}  // namespace

int poll_step() {
    int result = 1;
    wait_tick_step({
        .after_tick = after_tick,
        .first_look = first_look,
        .take_key =
            [&](int key, bool console_took) {
                if (console_took) result = state.input_mode == input_menu ? 0 : 1;
                else result = dispatch_key(key);
                return true;
            },
    });
    if (result == 1 && state.message_timer > 0) --state.message_timer;
    return result;
}

}  // namespace korvel
