// A way for ego's walk to a click around what stands between: an A* search
// over the play area's 160x168 positions, in steps of ego's step size from
// where ego stands, so each corner of the way is one ego reaches exactly
// with straight steps. A position is open when ego's motion could stand
// there: inside the screen (off column 0, where a click walk leaves the
// room), below the horizon, on the same side of the block rectangle as
// the start, and with no barrier under its baseline (nor a conditional one,
// unless ego ignores blocks), nor water or a signal line unless the click
// itself is on them. Other objects are not looked at: they move.
#pragma once

#include <cstdint>
#include <vector>

#include "core/objects_record.h"

namespace korvel {

struct path_request {
    path_point start;   // ego's x (the baseline's left end) and y (the baseline)
    path_point target;  // where the click walk heads
    int width = 1;      // the baseline's length
    int height = 1;     // the cel's height: its top stays on the screen
    int step = 1;       // ego's step size
    bool ignore_horizon = false;
    bool ignore_blocks = false;  // conditional barriers and the block rectangle
};

// The corners of a way from the start to the target, the target last (the
// walk arrives within a step of it, as a straight one does); empty when no
// way exists or the start is already there.
std::vector<path_point> find_path(const path_request& request);

}  // namespace korvel
