#include "graphics/picture.h"

#include "driver/game_state.h"

namespace korvel {

// The decoder keeps no state of its own yet: unloading releases the data.
void unload_picture(int n) {
    agi_picture& picture = state.pictures[n & 255];
    picture.data = resource_buffer{};
    state.dir_pic[n & 255].entry_flags &= uint8_t(~ENTRY_LOADED);
}

}  // namespace korvel
