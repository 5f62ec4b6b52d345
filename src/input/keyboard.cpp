#include "input/keyboard.h"

#include "core/anim_object.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/options.h"
#include "core/platform_driver.h"
#include "core/pointer.h"
#include "core/reserved.h"
#include "graphics/screen.h"
#include "input/input_mode.h"
#include "input/keys.h"
#include "input/wait.h"

namespace korvel {

int poll_key() {
    if (!platform().key_ready()) return 0;
    return platform().read_key();
}

namespace {

// The click walk above this layer plans its way when a click sets ego's
// target; connect_layers sets it for the process.
void (*mouse_walk_started)() = nullptr;

// Clicks below the play area (or above it) give a row no walk can reach.
constexpr int MOUSE_ROW_OUTSIDE = 231;

struct direction_key {
    int key;
    uint8_t direction;
};

// The direction keys in direction order.
constexpr direction_key DIRECTION_KEYS[] = {
    {KEY_UP, 1},     // up
    {KEY_PGUP, 2},   // up-right
    {KEY_RIGHT, 3},  // right
    {KEY_PGDN, 4},   // down-right
    {KEY_DOWN, 5},   // down
    {KEY_END, 6},    // down-left
    {KEY_LEFT, 7},   // left
    {KEY_HOME, 8},   // up-left
};

uint8_t key_direction(int key) {
    if ((key & 0xFF) != 0) return 0;
    for (const direction_key& k : DIRECTION_KEYS)
        if (k.key == key) return k.direction;
    return 0;
}

void start_mouse_walk(anim_object& ego) {
    ego.flags |= OBJ_MOUSE_TARGET;
    ego.target_x = uint8_t(pointer().x / 2);
    const int top = play_area_top();
    const bool on_play_area = pointer().y >= top && pointer().y < top + GAME_HEIGHT;
    ego.target_y = uint8_t(on_play_area ? pointer().y - top : MOUSE_ROW_OUTSIDE);
    if (mouse_walk_started) mouse_walk_started();
}

// Only a key the console did not take can answer.
int wait_for_key(bool (*accept)(int key)) {
    drop_queued_keys();
    int answer = 0;
    wait_until_taken({.take_key = [&](int key, bool console_took) {
        if (console_took || key == 0 || !accept(key)) return false;
        answer = key;
        return true;
    }});
    // The click that answered is spent: the game does not see it again.
    if (answer == KEY_MOUSE_LEFT || answer == KEY_MOUSE_RIGHT) platform().forget_button();
    return answer;
}

}  // namespace

void set_mouse_walk_hook(void (*started)()) { mouse_walk_started = started; }

void reset_controllers() {
    for (auto& entry : state.key_map_ascii) entry.fired = 0;
    for (auto& entry : state.key_map_scan) entry.fired = 0;
}

int wait_confirm() {
    return wait_for_key([](int key) { return key == KEY_ENTER || key == KEY_ESCAPE || key == KEY_MOUSE_LEFT; });
}

int wait_any_key() {
    return wait_for_key([](int) { return true; });
}

namespace {

// The lowest-numbered controller bound to the key fires. Extended keys match
// the scan map by their high byte, characters the ASCII map by their low
// byte; the pointer buttons have both bytes set and match neither.
bool fire_controller(int key) {
    const int low = key & 0xFF;
    const int high = (key >> 8) & 0xFF;
    for (int n = 0; n < 256; ++n) {
        if (low == 0 && state.key_map_scan[n].code == high) {
            state.key_map_scan[n].fired = 1;
            console_print("event SC:%i occurred\n", n);
            return true;
        }
        if (high == 0 && state.key_map_ascii[n].code == low) {
            state.key_map_ascii[n].fired = 1;
            console_print("event AC:%i occurred\n", n);
            return true;
        }
    }
    return false;
}

}  // namespace

int handle_key_event(int key) {
    if (key == 0) return 0;
    if (fire_controller(key)) return 1;
    if (key == KEY_MOUSE_LEFT && menu_enabled() && pointer().y <= MENU_BAR_LAST_ROW) {
        set_input_mode(input_menu);  // a click on the menu bar
        return 1;
    }
    if (!state.player_control) return 0;
    anim_object& ego = state.anim_objects[EGO];
    if (!options.agi_mouse && key == KEY_MOUSE_LEFT) {
        start_mouse_walk(ego);
        return 1;
    }
    ego.flags &= uint16_t(~OBJ_MOUSE_TARGET);
    const uint8_t direction = key_direction(key);
    if (direction == 0 && key != KEY_CENTER) return 0;
    // A second press of the same key stops ego; the centre key always does.
    ego.direction = ego.direction == direction ? 0 : direction;
    return 1;
}

}  // namespace korvel
