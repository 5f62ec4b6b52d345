// The input is a version 3 picture with its colours packed as nibbles: it
// is unpacked and the result drawn at both resolutions.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/fuzz_common.h"
#include "core/game_state.h"
#include "graphics/picture.h"
#include "resources/packed_picture.h"

using namespace korvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int PICTURE = 7;
    fuzz::start_input();
    std::string problem;
    resource_buffer unpacked = unpack_picture(resource_buffer(data, data + size), size, problem);
    // Each packed byte gives at most two: the decoders count on the padding
    // behind the data, so it must be there and be zero.
    if (unpacked.size() < RESOURCE_PADDING || unpacked.size() > 2 * size + RESOURCE_PADDING) std::abort();
    for (size_t i = unpacked.size() - RESOURCE_PADDING; i < unpacked.size(); ++i)
        if (unpacked[i] != 0) std::abort();
    state.pictures[PICTURE].data = std::move(unpacked);
    state.dir_pic[PICTURE].entry_flags |= ENTRY_LOADED;
    draw_picture(PICTURE, 1);
    return 0;
}
