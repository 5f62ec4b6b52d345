// The motion kinds that choose an object's direction before the logic
// scripts run: wander, follow ego, move to a point, and the block rectangle.
#pragma once

#include "objects/anim_object.h"

namespace korvel {

// One step of a move-to: heads for (param_a, param_b), ends on arrival.
void move_to_step(anim_object& object);
// Stops an object whose next step would cross the block rectangle's edge.
void block_test(anim_object& object);
void wander_step(anim_object& object);
void follow_step(anim_object& object);

}  // namespace korvel
