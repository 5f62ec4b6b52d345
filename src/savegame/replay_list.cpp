/*
 * Keeps the drawing calls as records in the context's save state and can carry one out again. A
 * repeated call appends its own record or empties the list first, so a caller that repaints from
 * the list must walk a copy of it, not the live vector.
 */
#include "savegame/replay_list.h"

#include "core/context.h"
#include "core/status.h"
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

void record_picture(int n, int clear) {
    // With clear set the older records go first, so such a record stands at the front; the saved
    // game reader's check_replay relies on that.
    if (clear) free_replay_list();
    add_replay_record(REPLAY_PICTURE, {int16_t(n), int16_t(clear), 0, 0, 0, 0, 0});
}

void record_added_view(int view, int loop, int cel, int x, int y, int priority, int margin) {
    add_replay_record(REPLAY_ADD_TO_PIC, {int16_t(view), int16_t(loop), int16_t(cel), int16_t(x), int16_t(y),
                                          int16_t(priority), int16_t(margin)});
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
        // Recorded only when the drawing succeeded, with the number cut to a byte: 300 & 255 gives
        // 44.
        if (draw_picture(v[0], v[1]) == STATUS_OK) record_picture(v[0] & 255, v[1]);
        draw_all_sprites();
    } else if (record.kind == REPLAY_ADD_TO_PIC) {
        load_resource(RES_VIEW, v[0]);
        if (add_to_picture(v[0], v[1], v[2], v[3], v[4], v[5], v[6]))
            record_added_view(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
    }
}

}  // namespace korvel
