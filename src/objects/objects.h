// The per-cycle work on animated objects and the sprite lists.
#pragma once

namespace korvel {

void motion_pass();
void update_objects();
void erase_all_sprites();
void draw_all_sprites();
void show_all_sprites();
// The direction (0..8) from (x, y) towards (tx, ty) with the given step.
int direction_to(int x, int y, int tx, int ty, int step);
void end_motion(int number);

}  // namespace korvel
