/*
 * Keeps the pointer position in the context's input record.
 */
#include "core/pointer.h"

#include "core/context.h"

namespace korvel {

// Returns a live reference, which later set_pointer calls change.
const pointer_position& pointer() { return ctx().input.pointer; }

void set_pointer(int x, int y) { ctx().input.pointer = {x, y}; }

}  // namespace korvel
