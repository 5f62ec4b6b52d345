// The drawing calls that made the current picture, kept so that a restored
// game can paint its room again: kind 1 a picture, kind 2 an added view.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/save_record.h"

namespace korvel {

constexpr uint8_t REPLAY_PICTURE = 1;
constexpr uint8_t REPLAY_ADD_TO_PIC = 2;

void add_replay_record(uint8_t kind, const std::array<int16_t, 7>& values);
// What draw.pic and overlay.pic record once picture n is drawn (draw.pic's
// clear starts the list anew), and add.to.pic once its cel is painted.
void record_picture(int n, int clear);
void record_added_view(int view, int loop, int cel, int x, int y, int priority, int margin);
void free_replay_list();
const std::vector<replay_record>& replay_list();

// Makes the call again, loading its resource first; the call appends the
// record to the list anew. Kind 1 draws the picture with the sprites off,
// as draw.pic and overlay.pic do. Other kinds do nothing.
void replay_one(const replay_record& record);

}  // namespace korvel
