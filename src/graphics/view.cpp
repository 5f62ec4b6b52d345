#include "graphics/view.h"

#include "driver/game_state.h"

namespace korvel {

// Loops and cels are decoded when objects are drawn; until then a loaded
// view is its raw resource.
int decode_view(int) { return 0; }

void unload_view(int n) {
    state.views[n & 255].resource = resource_buffer{};
    state.dir_view[n & 255].entry_flags &= uint8_t(~ENTRY_LOADED);
}

}  // namespace korvel
