// The picture decoder and the release of loaded pictures.
//
// A picture is a stream of drawing commands (0xF0..0xFA, each followed by
// argument bytes below 0xF0). Every command is run twice: once into
// pic_buffer at 160x168 and once into the double-width hires_buffer, whose
// forms double every x and close the gaps that doubling leaves.
#pragma once

#include <cstddef>
#include <string>

#include "core/resource_records.h"

namespace korvel {

// Draws loaded picture n into both game-area buffers; with clear set, both
// are first filled with 0x4F (colour 15, priority 4). Returns 0, or
// STATUS_RESOURCE with a console line when picture n is not loaded. (The
// commands that draw record themselves for saved games, replay_list.h.)
int draw_picture(int n, int clear);

// How hi-res fills run: a span at a time wherever the order of the points
// cannot show (the default, and faster), or every one point by point as
// the fill is defined. Both give the same bytes; tests compare them.
enum class hires_fill_mode { spans, points };
void set_hires_fill_mode(hires_fill_mode mode);

// The pass after decoding: hires_buffer pixels that stayed white or kept the
// cleared priority take their colour and priority from their neighbours and
// from pic_buffer.
void fix_hires_picture();

// Releases picture n's data when it is loaded.
void unload_picture(int n);

}  // namespace korvel
