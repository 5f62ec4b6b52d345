// The input is a view resource. It is decoded as the loader would, its
// cels are painted into the picture (add.to.pic) and shown through an
// animated object that steps through every loop and cel, and it is
// unloaded again while the object still shows it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "common/fuzz_common.h"
#include "core/game_state.h"
#include "core/options.h"
#include "core/status.h"
#include "graphics/view.h"
#include "objects/sprites.h"

using namespace korvel;

namespace {

constexpr int VIEW = 9;
// Showing costs the cels' size, up to 255x255 each: a few keep one input
// fast.
constexpr int SHOWN_CELS = 16;

// A decoded cel's bitmap is exactly its width times its height.
void check_shape(const agi_view& view) {
    if (view.loops.size() != size_t(view.loop_count)) std::abort();
    for (const view_loop& loop : view.loops) {
        if (loop.cels.size() != size_t(loop.cel_count)) std::abort();
        for (const view_cel& cel : loop.cels)
            if (cel.pixels.size() != size_t(cel.cel_width) * cel.cel_height) std::abort();
    }
}

// The k-th cel shown: loops in turn, then the next cel of each; null when
// that loop has no cels.
const view_cel* pick(const agi_view& view, int k, int& l, int& c) {
    l = k % view.loop_count;
    const view_loop& loop = view.loops[size_t(l)];
    if (loop.cel_count == 0) return nullptr;
    c = (k / view.loop_count) % loop.cel_count;
    return &loop.cels[size_t(c)];
}

void paint_cels(const agi_view& view) {
    for (int k = 0; k < SHOWN_CELS; ++k) {
        int l, c;
        if (!pick(view, k, l, c)) continue;
        // Corners all over the game area and past its edges.
        const int x = (k * 37) % 200 - 20;
        const int y = (k * 53) % 200 - 10;
        add_to_picture(VIEW, l, c, x, y, k % 16, k % 5);
    }
}

void animate(const agi_view& view) {
    anim_object& object = state.anim_objects[1];
    object.number = 1;
    object.x = 40;
    object.y = 100;
    object.flags = OBJ_DRAWN | OBJ_ANIMATED | OBJ_UPDATING;
    set_view(object, VIEW);
    for (int k = 0; k < SHOWN_CELS; ++k) {
        int l, c;
        if (!pick(view, k, l, c)) continue;
        set_loop(object, l);
        set_cel(object, c);
        draw_all_sprites();
        erase_all_sprites();
    }
    draw_all_sprites();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start_input();
    options.hires_mode = 1;
    state.horizon = 36;
    state.views[VIEW].resource = fuzz::padded(data, size);
    state.dir_view[VIEW].entry_flags |= ENTRY_LOADED;
    if (decode_view(VIEW) != STATUS_OK) return 0;
    const agi_view& view = state.views[VIEW];
    check_shape(view);
    paint_cels(view);
    animate(view);
    unload_view(VIEW);
    erase_all_sprites();
    return 0;
}
