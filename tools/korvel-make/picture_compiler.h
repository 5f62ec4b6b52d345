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

#include <cstdint>
#include <string>
#include <string_view>

#include "source_text.h"

namespace korvel::make {

// The drawing commands' codes; every byte from the first is a command, the
// bytes below it its arguments.
constexpr uint8_t PIC_FIRST_COMMAND = 0xF0;
constexpr uint8_t PIC_VISUAL = 0xF0, PIC_VISUAL_OFF = 0xF1, PIC_PRIORITY = 0xF2, PIC_PRIORITY_OFF = 0xF3,
                  PIC_Y_CORNER = 0xF4, PIC_X_CORNER = 0xF5, PIC_LINE = 0xF6, PIC_FILL = 0xF8, PIC_PEN = 0xF9,
                  PIC_PLOT = 0xFA, PIC_END = 0xFF;
// The pen byte: its size, and the square and splatter bits.
constexpr uint8_t PEN_SIZE = 0x07, PEN_SQUARE = 0x10, PEN_SPLATTER = 0x20;

bytes compile_picture(std::string_view source, const std::string& file = "picture");

// A colour by number (0..15) or name; -1 for neither.
int colour_of(const std::string& word);

}  // namespace korvel::make
