// The input is a picture resource: it is drawn into the cleared game area
// at both resolutions, pic_buffer and the double-width hires_buffer.
#include <cstddef>
#include <cstdint>

#include "common/fuzz_common.h"
#include "core/game_state.h"
#include "graphics/picture.h"

using namespace korvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int PICTURE = 7;
    fuzz::start_input();
    state.pictures[PICTURE].data = fuzz::padded(data, size);
    state.dir_pic[PICTURE].entry_flags |= ENTRY_LOADED;
    draw_picture(PICTURE, 1);
    return 0;
}
