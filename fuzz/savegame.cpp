// The input is a saved-game file. It is read and checked as restore.game
// reads it; a record that passes is written again and must read back the
// same, and is then restored into a small running game (fuzz/common).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/fuzz_common.h"
#include "common/save_fixture.h"
#include "core/bytes.h"
#include "savegame/save_format.h"
#include "savegame/save_state.h"

using namespace korvel;

namespace {

byte_view view_of(const std::string& bytes) {
    return byte_view(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start_input();
    if (!fuzz::start_save_game()) return 0;
    saved_game game;
    std::string problem;
    if (!decode_saved_game(byte_view(data, size), game, problem)) {
        // A refusal always says why: the player is told.
        if (problem.empty()) std::abort();
        return 0;
    }
    const std::string written = encode_saved_game(game, SAVE_DESCRIPTION);
    saved_game again;
    if (!decode_saved_game(view_of(written), again, problem)) std::abort();
    if (encode_saved_game(again, SAVE_DESCRIPTION) != written) std::abort();
    if (!prepare_restore(game, problem)) {
        if (problem.empty()) std::abort();
        return 0;
    }
    apply_saved_game(game);
    return 0;
}
