#include "objects/objects.h"

namespace korvel {

// Objects are moved and drawn once views and sprites exist; until then a
// cycle has no object work to do.
void motion_pass() {}
void update_objects() {}
void erase_all_sprites() {}
void draw_all_sprites() {}
void show_all_sprites() {}
int direction_to(int, int, int, int, int) { return 0; }
void end_motion(int) {}

}  // namespace korvel
