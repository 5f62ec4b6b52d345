// The view compiler: loops of cels drawn as text pixel art.
//
//   description "TEXT"       the view's description (show.obj shows it)
//   transparent C            the colour that is not drawn (default 0)
//   key X C                  the character X stands for colour C (0..15 or
//                            a name); '.' stands for the transparent colour
//   loop                     starts the next loop
//   loop mirror N            a loop showing loop N's cels flipped left to
//                            right (N is an earlier loop, 0..7)
//   cel                      starts a cel of the current loop; its rows follow
//   |..XX..|                 a row of pixels between bars (the closing bar
//                            may be left out); shorter rows are filled with
//                            the transparent colour
//
// '#' starts a comment on the other lines. Mistakes throw a compile_error.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "source_text.h"

namespace korvel::make {

struct cel_plan {
    uint8_t width = 0;
    uint8_t height = 0;
    uint8_t header = 0;  // transparent colour | mirror loop << 4 | 0x80 when mirrored
    bytes runs;          // the rows' run bytes, each row ended by 0
};

struct view_plan {
    std::vector<cel_plan> cels;
    std::vector<std::vector<int>> loops;  // per loop, indexes into cels
    std::string description;              // empty: description offset 0
};

// The run bytes of one row: colour << 4 | length, then 0. Trailing pixels
// of the transparent colour get no run.
void append_runs(bytes& out, const std::vector<uint8_t>& row, uint8_t transparent);
// The view resource: header and loop table, the loops' cel tables, the
// cels, the description. Loops that list the same cel share its data.
bytes encode_view(const view_plan& plan);

bytes compile_view(std::string_view source, const std::string& file = "view");

}  // namespace korvel::make
