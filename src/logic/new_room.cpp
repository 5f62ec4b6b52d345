/*
 * Moves the game into room n by rewriting the shared state in one pass, copying the old room
 * number before it is replaced and reading the edge ego left by before it is cleared.
 */
#include "logic/new_room.h"

#include "core/anim_object.h"
#include "core/game_state.h"
#include "core/options.h"
#include "core/reserved.h"
#include "core/platform_driver.h"
#include "objects/click_walk.h"
#include "resources/resource_access.h"
#include "resources/resource_loader.h"
#include "sound/sound.h"

namespace korvel {

void new_room(int n) {
    stop_sound();
    forget_click_walk();  // its way crossed the old room
    // All object slots are reset, drawn or not; timers and their counters both start at 1.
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
    set_var(VAR_EGO_VIEW, state.anim_objects[EGO].view_number);
    // A click that sent an AGI Mouse game to this room is not seen again here.
    if (options.agi_mouse) {
        set_var(VAR_MOUSE_BUTTON, 0);
        if (platform_installed()) platform().forget_button();
    }
    load_resource(RES_LOGIC, n);

    anim_object& ego = state.anim_objects[EGO];
    // The edge ego left by picks the opposite one: with a width of 7, edge 4 puts x at 153, so
    // ego's last column is 159. With no edge set, ego keeps its position.
    switch (get_var(VAR_EGO_EDGE)) {
    case 1: ego.y = 167; break;
    case 2: ego.x = 0; break;
    case 3: ego.y = 37; break;
    case 4: ego.x = int16_t(160 - ego.width); break;
    default: break;
    }
    set_var(VAR_EGO_EDGE, 0);
    set_flag(FLAG_NEW_ROOM, 1);
    state.new_room_pending = 1;
}

}  // namespace korvel
