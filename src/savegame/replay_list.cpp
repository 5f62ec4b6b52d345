#include "savegame/replay_list.h"

#include "core/context.h"
#include "graphics/picture.h"
#include "objects/sprites.h"
#include "resources/resource_access.h"
#include "resources/resource_loader.h"

namespace korvel {

namespace {
std::vector<replay_record>& records() { return ctx().saves.replay_list; }
}

void add_replay_record(uint8_t kind, const std::array<int16_t, 7>& values) {
    records().push_back({kind, values});
}

void free_replay_list() { records().clear(); }

const std::vector<replay_record>& replay_list() { return records(); }

// An overlay drawn over sprites that an earlier added view put back would
// be undone where they stood once they are erased again.
void replay_one(const replay_record& record) {
    const auto& v = record.values;
    if (record.kind == REPLAY_PICTURE) {
        load_resource(RES_PICTURE, v[0]);
        erase_all_sprites();
        draw_picture(v[0], v[1]);
        draw_all_sprites();
    } else if (record.kind == REPLAY_ADD_TO_PIC) {
        load_resource(RES_VIEW, v[0]);
        add_to_picture(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
    }
}

}  // namespace korvel
