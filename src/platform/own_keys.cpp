#include "platform/own_keys.h"

#include "console/console.h"
#include "input/keys.h"
#include "platform/platform.h"
#include "sound/sound.h"

namespace korvel {

bool take_own_key(int code) {
    if (code == KEY_MUTE) {
        toggle_mute();
        return true;
    }
    return code == KEY_FAST_FORWARD;
}

// The sound device's hurried state is the one record of it: the device is
// silent exactly while the ticks hurry.
void hold_fast_forward(bool held) {
    if (held == device_hurried()) return;
    set_device_hurried(held);
    if (held) console_print("fast-forward: %d times the game's pace, the sound silent\n", FAST_FORWARD_SPEED);
    else console_print("fast-forward: released, the game's own pace again\n");
}

bool fast_forward_held() { return device_hurried(); }

int64_t tick_length_us() {
    const int64_t tick = int64_t(TICK_MS) * 1000;
    return fast_forward_held() ? tick / FAST_FORWARD_SPEED : tick;
}

}  // namespace korvel
