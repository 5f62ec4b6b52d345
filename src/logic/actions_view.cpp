#include "logic/actions_view.h"

#include "core/game_state.h"
#include "objects/sprites.h"
#include "savegame/replay_list.h"

namespace korvel {

namespace {

// A view painted into the picture is recorded for saved games to paint again.
void add_and_record(int view, int loop, int cel, int x, int y, int priority, int margin) {
    if (add_to_picture(view, loop, cel, x, y, priority, margin))
        record_added_view(view, loop, cel, x, y, priority, margin);
}

}  // namespace

// Arguments: view, loop, cel, x, y, priority, margin.
void act_add_to_pic(const uint8_t* a) { add_and_record(a[0], a[1], a[2], a[3], a[4], a[5], a[6]); }

void act_add_to_pic_v(const uint8_t* a) {
    add_and_record(get_var(a[0]), get_var(a[1]), get_var(a[2]), get_var(a[3]), get_var(a[4]), get_var(a[5]),
                   get_var(a[6]));
}

}  // namespace korvel
