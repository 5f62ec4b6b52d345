#include "objects/objects.h"

namespace korvel {

// Objects are moved once motion exists; until then a cycle has no object
// work to do. The sprite operations are in objects/sprites.cpp.
void motion_pass() {}
void update_objects() {}
int direction_to(int, int, int, int, int) { return 0; }
void end_motion(int) {}

}  // namespace korvel
