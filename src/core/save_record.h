// The saved game's record: the drawing calls that made the current picture,
// kept so that a restored game can paint its room again.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace korvel {

struct replay_record {
    uint8_t kind = 0;
    std::array<int16_t, 7> values = {};

    bool operator==(const replay_record&) const = default;
};

struct save_record {
    std::vector<replay_record> replay_list;
};

}  // namespace korvel
