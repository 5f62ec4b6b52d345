#include "driver/cycle.h"

#include <cstring>
#include <string>

#include "console/console.h"
#include "core/failure.h"
#include "core/game_state.h"
#include "core/options.h"
#include "core/reserved.h"
#include "core/status.h"
#include "driver/program.h"
#include "graphics/gfx_driver.h"
#include "graphics/screen.h"
#include "graphics/text.h"
#include "input/keyboard.h"
#include "input/keys.h"
#include "input/menu.h"
#include "logic/executor.h"
#include "objects/objects.h"
#include "sound/sound.h"

namespace korvel {

uint32_t tick_count = 0;

namespace {

int saved_input_mode = -1;

constexpr char UNRECOGNISED_GAME_WARNING[] =
    "Korvel didn't recognize this game and may execute it with an incorrect interpreter "
    "version. Please check the configuration file; if this game is not listed, please "
    "contact the authors.";

anim_object& ego() { return state.anim_objects[EGO]; }

// A player confirms the warning in a message box. A headless run has nobody
// to confirm it, so there it goes to the console log and the game goes on.
void warn_unrecognised_game() {
    if (launch.headless) console_print("%s\n", UNRECOGNISED_GAME_WARNING);
    else message_box(UNRECOGNISED_GAME_WARNING);
}

bool cycle_due() {
    const int speed = get_var(VAR_CYCLE_DELAY);
    return speed == 0 || (tick_count + 1) % uint32_t(speed) == 0;
}

void toggle_priority_view() {
    erase_all_sprites();
    show_priority = !show_priority;
    show_game_area();
    draw_all_sprites();
    show_all_sprites();
}

// Ego walks towards the clicked point at every poll, not only per cycle.
void steer_to_mouse_target() {
    anim_object& e = ego();
    if (!state.player_control || !(e.flags & OBJ_MOUSE_TARGET)) return;
    e.direction = uint8_t(direction_to(e.x, e.y, e.param_a, e.param_b, e.step_size));
    if (e.direction == 0) end_motion(EGO);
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
        console_tick();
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

void run_logic0_until_settled() {
    int settled = run_logic(0);
    while (settled == 0 && state.quit_request == 0 && state.new_room_pending) {
        set_var(VAR_UNKNOWN_WORD, 0);
        set_var(VAR_OBJECT_EDGE, 0);
        set_var(VAR_EDGE_OBJECT, 0);
        set_flag(FLAG_INPUT_PARSED, 0);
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

void set_input_mode(int mode) {
    saved_input_mode = state.input_mode;
    state.input_mode = mode;
}

void restore_input_mode() { state.input_mode = saved_input_mode; }

void advance_clock() {
    if (!state.clock_on) return;
    if (++tick_count <= 20) return;
    tick_count -= 20;
    set_var(VAR_SECONDS, get_var(VAR_SECONDS) + 1);
    if (get_var(VAR_SECONDS) < 60) return;
    set_var(VAR_SECONDS, 0);
    set_var(VAR_MINUTES, get_var(VAR_MINUTES) + 1);
    if (get_var(VAR_MINUTES) < 60) return;
    set_var(VAR_MINUTES, 0);
    set_var(VAR_HOURS, get_var(VAR_HOURS) + 1);
    if (get_var(VAR_HOURS) < 24) return;
    set_var(VAR_HOURS, 0);
    set_var(VAR_DAYS, get_var(VAR_DAYS) + 1);
}

int poll_step() {
    gfx().wait_tick();
    advance_clock();
    if (state.listed_version == 0) {
        warn_unrecognised_game();
        state.listed_version = -1;
    }
    int key = poll_key();
    if (options.agi_mouse) {
        set_var(VAR_MOUSE_X, mouse_x / 2);
        set_var(VAR_MOUSE_Y, mouse_y);
    }
    if (key == KEY_PRIORITY_VIEW) {
        toggle_priority_view();
        key = 0;
    }
    if (key == KEY_POSITION_DISPLAY) {
        show_position = !show_position;
        draw_status_line();
        key = 0;
    }
    steer_to_mouse_target();
    if (console_key(key)) {
        if (state.input_mode == input_menu) {
            console_tick();
            return 0;
        }
    } else if (!dispatch_key(key)) {
        return 0;
    }
    console_tick();
    if (state.message_timer > 0) --state.message_timer;
    return 1;
}

void run_cycle() {
    anim_object& e = ego();
    if (state.player_control) set_var(VAR_EGO_DIRECTION, e.direction);
    else e.direction = uint8_t(get_var(VAR_EGO_DIRECTION));
    motion_pass();

    const int score = get_var(VAR_SCORE);
    const int sound = get_flag(FLAG_SOUND_ON);
    state.new_room_pending = 0;
    run_logic0_until_settled();

    reset_controllers();
    e.direction = uint8_t(get_var(VAR_EGO_DIRECTION));
    if (get_var(VAR_SCORE) != score || get_flag(FLAG_SOUND_ON) != sound) draw_status_line();
    set_var(VAR_OBJECT_EDGE, 0);
    set_var(VAR_EDGE_OBJECT, 0);
    set_flag(FLAG_NEW_ROOM, 0);
    set_flag(FLAG_RESTARTED, 0);
    set_flag(FLAG_RESTORED, 0);
    if (state.graphics_mode) {
        update_objects();
        flush_screen();
    }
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
    console_timer = 5;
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
                run_cycle();
                set_flag(FLAG_INPUT_PARSED, 0);
                set_flag(FLAG_SAID_MATCHED, 0);
                if (runaway_fails_the_run()) {
                    result = STATUS_RESOURCE;
                    break;
                }
            }
            if (state.quit_request == 255) result = STATUS_RESTART;
        }
    }
    stop_sound();
    return result;
}

void new_room(int n) {
    stop_sound();
    for (int i = 0; i < MAX_OBJECTS; ++i) {
        anim_object& object = state.anim_objects[i];
        object.number = uint8_t(i);
        object.flags &= uint16_t(~(OBJ_DRAWN | OBJ_ANIMATED));
        object.flags |= OBJ_UPDATING;
        object.step_time = object.step_count = 1;
        object.cycle_time = object.cycle_count = 1;
        object.step_size = 1;
    }
    state.player_control = 1;
    state.block_on = 0;
    state.horizon = 36;
    set_var(VAR_PREVIOUS_ROOM, get_var(VAR_ROOM));
    set_var(VAR_ROOM, n);
    set_var(VAR_EDGE_OBJECT, 0);
    set_var(VAR_OBJECT_EDGE, 0);
    set_var(VAR_EGO_VIEW, ego().view_number);
    load_resource(RES_LOGIC, n);

    anim_object& e = ego();
    switch (get_var(VAR_EGO_EDGE)) {
    case 1: e.y = 167; break;
    case 2: e.x = 0; break;
    case 3: e.y = 37; break;
    case 4: e.x = int16_t(160 - e.width); break;
    default: break;
    }
    set_var(VAR_EGO_EDGE, 0);
    set_flag(FLAG_NEW_ROOM, 1);
    state.new_room_pending = 1;
}

// The prompt is the first character of string 0; the cursor follows the text.
void draw_input_line() {
    if (state.input_mode != input_normal) return;
    const int row = state.input_row;
    const std::string_view typed(state.input_text, strnlen(state.input_text, sizeof state.input_text));
    put_text_at(state.strings[STRING_PROMPT].data(), 0, 0, row, 1, state.text_fg, state.text_bg);
    put_text_at(typed, 0, 1, row, INPUT_LENGTH - 1, state.text_fg, state.text_bg);
    put_text_at(std::string(1, char(state.cursor_char)), 0, state.input_len + 1, row, 1, state.text_fg,
                state.text_bg);
    flush_screen();
}

void reset_cycle_state() {
    tick_count = 0;
    saved_input_mode = -1;
}

}  // namespace korvel
