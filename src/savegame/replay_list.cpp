#include "savegame/replay_list.h"

namespace korvel {

namespace {
std::vector<replay_record> records;
}

void add_replay_record(uint8_t kind, const std::array<int16_t, 7>& values) {
    records.push_back({kind, values});
}

void free_replay_list() { records.clear(); }

const std::vector<replay_record>& replay_list() { return records; }

}  // namespace korvel
