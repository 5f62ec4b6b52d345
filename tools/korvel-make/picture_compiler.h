// The picture compiler: one drawing command a line to a picture resource.
//
//   colour C | colour off          the visual colour (0..15 or a name such
//                                  as blue, lightgreen, white), or none
//   priority P | priority off      the priority colour, or none
//   pen [circle|square] [solid|splatter] SIZE    the pen plot's shape, 0..7
//   pattern N                      the splatter pattern of later plots, 0..119
//   line X Y X Y ...               a line through the points
//   rect X1 Y1 X2 Y2               the outline of a rectangle
//   xcorner X Y X Y X ...          corners: first across to a new x, then
//   ycorner X Y Y X Y ...          down to a new y (or the other way round)
//   fill X Y [X Y ...]             flood fills
//   plot X Y [X Y ...]             pen plots
//
// Points lie inside the 160x168 picture. Mistakes throw a compile_error.
#pragma once

#include <string>
#include <string_view>

#include "source_text.h"

namespace korvel::make {

bytes compile_picture(std::string_view source, const std::string& file = "picture");

// A colour by number (0..15) or name; -1 for neither.
int colour_of(const std::string& word);

}  // namespace korvel::make
