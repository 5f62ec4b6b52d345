// The motion kinds that choose an object's direction before the logic
// scripts run: wander, follow ego, move to a point, and the block rectangle.
#pragma once

#include "core/anim_object.h"

namespace korvel {

// Before the logic scripts of a cycle: each animated object's motion kind
// chooses its direction.
void motion_pass();
// The direction (0..8) from (x, y) towards (tx, ty) with the given step.
int direction_to(int x, int y, int tx, int ty, int step);
// Ends the object's motion: it stands, and its end flag is set.
void end_motion(int number);

// One step of a move-to: heads for (target_x, target_y), ends on arrival.
void move_to_step(anim_object& object);
// Stops an object whose next step would cross the block rectangle's edge.
void block_test(anim_object& object);
void wander_step(anim_object& object);
void follow_step(anim_object& object);

}  // namespace korvel
