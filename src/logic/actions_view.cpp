#include "logic/actions_view.h"

#include "core/game_state.h"
#include "objects/sprites.h"

namespace korvel {

// Arguments: view, loop, cel, x, y, priority, margin.
void act_add_to_pic(const uint8_t* a) { add_to_picture(a[0], a[1], a[2], a[3], a[4], a[5], a[6]); }

void act_add_to_pic_v(const uint8_t* a) {
    add_to_picture(get_var(a[0]), get_var(a[1]), get_var(a[2]), get_var(a[3]), get_var(a[4]), get_var(a[5]),
                   get_var(a[6]));
}

}  // namespace korvel
