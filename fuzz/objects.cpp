// The input is an inventory object file behind one byte of game settings:
// bit 0 marks an Amiga game (4-byte entries), bit 1 an AGDS game (its own
// cipher key). The file is decoded and every item read and moved.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "common/fuzz_common.h"
#include "core/game_state.h"
#include "core/options.h"
#include "resources/objects_file.h"

using namespace korvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzz::start_input();
    if (data[0] & 1) state.game_flags |= GAME_AMIGA_PADDED;
    options.agds_mode = (data[0] & 2) ? 1 : 0;
    decode_objects(data + 1, size - 1);
    const int count = int(inventory_items().size());
    if (count != state.object_count || count > 255) std::abort();
    for (int i = -1; i <= count; ++i) {
        get_item_name(i);
        set_item_room(i, get_item_room(i) ^ 0xFF);
    }
    free_objects();
    return 0;
}
