// The saved games' record: the drawing calls that made the current picture,
// kept so that a restored game can paint its room again, and what the saves
// of the run remember.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace korvel {

struct replay_record {
    uint8_t kind = 0;
    std::array<int16_t, 7> values = {};

    bool operator==(const replay_record&) const = default;
};

// What the saves of this run remember: whether to autosave and when it
// last did, and the slot the player used last, where the dialog opens.
struct save_session {
    bool autosave_on = false;
    std::optional<uint64_t> last_autosave;
    std::optional<int> last_slot;
};

struct save_record {
    std::vector<replay_record> replay_list;
    save_session session;
};

}  // namespace korvel
