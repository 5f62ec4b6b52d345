// The objects' records: the sprite lists (the animated objects drawn on
// the picture, in drawing order, with the pixels each covers), and the way
// of ego's click walk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/anim_object.h"

namespace korvel {

struct sprite_node {
    anim_object* object = nullptr;
    int16_t x = 0;       // left column of the drawn cel
    int16_t y = 0;       // top row of the drawn cel
    int16_t width = 0;
    int16_t height = 0;
    std::vector<uint8_t> saved;        // width x height pic_buffer bytes
    std::vector<uint8_t> saved_hires;  // 2 x width x height hires_buffer bytes
};

struct sprite_record {
    std::vector<sprite_node> updating_nodes;
    std::vector<sprite_node> static_nodes;
    // The saved-pixel buffers of erased nodes, handed to the next nodes made:
    // the lists are rebuilt every cycle, and their buffers need not be.
    std::vector<std::vector<uint8_t>> spare_buffers;
};

// A position of the play area: an object's x and baseline row.
struct path_point {
    int x = 0;
    int y = 0;
    bool operator==(const path_point&) const = default;
};

enum class click_walk_style { straight, around };

// Ego's walk to a click around what stands between (objects/click_walk.h):
// the way being followed, and the player's choice of style.
struct click_walk_record {
    click_walk_style style = click_walk_style::around;
    std::vector<path_point> corners;  // the target last
    size_t next = 0;                  // the corner ego heads for
    path_point target;                // the target the way was planned to
};

}  // namespace korvel
