#include "common/fuzz_common.h"

#include "core/options.h"
#include "support/fresh_start.h"
#include "support/game_console.h"

namespace korvel::fuzz {

void start_input() {
    start_fresh();
    test::start_console_closed();
    // A fixed seed, so a reproducer replays the run that failed.
    launch.have_seed = true;
    launch.seed = 1;
}

resource_buffer padded(const uint8_t* data, size_t size) {
    resource_buffer buffer(data, data + size);
    buffer.resize(size + RESOURCE_PADDING, 0);
    return buffer;
}

}  // namespace korvel::fuzz
