// The sprite lists' record: the animated objects drawn on the picture, in
// drawing order, with the pixels each covers.
#pragma once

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

}  // namespace korvel
