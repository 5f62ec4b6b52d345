// What the object passes ask of an animated object's flag bits.
#pragma once

#include <cstdint>

#include "core/anim_object.h"

namespace korvel {

// Animated, updating and drawn: an object that moves and cycles each cycle.
constexpr uint16_t ACTIVE_BITS = OBJ_ANIMATED | OBJ_UPDATING | OBJ_DRAWN;

inline bool is_active(const anim_object& o) { return (o.flags & ACTIVE_BITS) == ACTIVE_BITS; }

}  // namespace korvel
