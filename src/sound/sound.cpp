#include "sound/sound.h"

#include "driver/game_state.h"

namespace korvel {

// No sound is synthesised yet, so there is nothing to start or stop.
void init_sound() {}
void close_sound() {}
void stop_sound() {}
int prepare_sound(int) { return 0; }

void unload_sound(int n) {
    state.sounds[n & 255].data = resource_buffer{};
    state.dir_sound[n & 255].entry_flags &= uint8_t(~ENTRY_LOADED);
}

}  // namespace korvel
