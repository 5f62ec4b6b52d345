// The sizes of the frame and of the game area's two planes.
#pragma once

namespace korvel {

constexpr int FRAME_WIDTH = 320;
constexpr int FRAME_HEIGHT = 200;
constexpr int GAME_WIDTH = 160;
constexpr int GAME_HEIGHT = 168;
constexpr int HIRES_WIDTH = 320;

}  // namespace korvel
