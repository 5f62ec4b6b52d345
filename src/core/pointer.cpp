#include "core/pointer.h"

namespace korvel {

namespace {
pointer_position position;
}

const pointer_position& pointer() { return position; }

void set_pointer(int x, int y) { position = {x, y}; }

void reset_pointer_state() { position = {}; }

}  // namespace korvel
