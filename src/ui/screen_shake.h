// shake.screen: the picture jumps between its place and one a few pixels
// off, count times, with a poll step at each jump (the game stands still).
#pragma once

namespace korvel {

void shake_screen(int count);

}  // namespace korvel
