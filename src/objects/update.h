// The per-cycle update of the animated objects: loops, cels, steps, and the
// checks that keep an object on the play area, off barriers and others.
#pragma once

#include "core/anim_object.h"

namespace korvel {

// The control lines of the priority screen, as the ground under a baseline.
// Any other value is plain land.
enum ground_kind : int { GROUND_NONE = 0, GROUND_BLOCK = 1, GROUND_SIGNAL = 2, GROUND_WATER = 3 };
// An object drawn at this priority walks anywhere: the ground is not read.
constexpr uint8_t FREE_PRIORITY = 15;

// The priority nibble of the play area at a pixel; GROUND_NONE outside it.
int ground_at(int column, int row);

// Step vectors and loop choices, indexed by direction 0..8.
extern const int dir_dx[9];
extern const int dir_dy[9];
extern const int loop_for_dir_small[9];
extern const int loop_for_dir_large[9];

// After the logic scripts of a cycle: the animated objects are moved,
// cycled and redrawn.
void update_objects();

// The loop that update_objects would choose for the object (4: no change).
int chosen_loop(const anim_object& object);
void advance_cel(anim_object& object);
void move_objects();
bool position_ok(const anim_object& object);
bool hits_object(const anim_object& object);
bool check_ground(anim_object& object);
void fix_position(int number);

}  // namespace korvel
