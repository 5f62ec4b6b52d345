// korvel --render-picture and --render-view: decodes the pictures and the
// views' cels of a game into PNG files.
#pragma once

#include <cstdint>
#include <vector>

namespace korvel {

// Runs the tool as `launch` asks; returns the exit status.
int run_render_tool();

// Loads picture n of the detected game and draws it into cleared buffers,
// with the random source seeded the same way every time so that hi-res
// splatter comes out alike. Returns 0, or STATUS_RESOURCE with a console
// line when the picture is not in the game or cannot be read.
int render_picture(int n);

// The game area as 320x168 palette indices: pic_buffer with every game pixel
// two wide, or hires_buffer; colours, or the priority nibbles.
std::vector<uint8_t> game_area_image(bool hires, bool priority);

}  // namespace korvel
