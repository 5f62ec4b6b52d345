// The input is a logic resource: bytecode, then the enciphered message
// section. It is decoded as the loader would, and every message it claims
// is read back, as print and the text escapes read them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "common/fuzz_common.h"
#include "core/game_state.h"
#include "graphics/text.h"
#include "logic/logic.h"

using namespace korvel;

namespace {

constexpr int LOGIC = 5;

// The code ends inside the data, and each message is empty or a text ended
// inside the data: nothing handed out points past what was loaded.
void check_logic(const agi_logic& logic, size_t size) {
    const byte_view code = code_view(logic);
    if (logic.code_end < 2 || code.size() > size || code.data() != logic.data.data()) std::abort();
    const uint8_t* begin = logic.data.data();
    for (int m = 1; m <= logic.num_texts; ++m) {
        const char* text = logic_message(logic, m);
        if (text == nullptr) std::abort();
        if (*text == '\0') continue;
        const uint8_t* at = reinterpret_cast<const uint8_t*>(text);
        if (at < begin || at >= begin + size || std::memchr(at, 0, size_t(begin + size - at)) == nullptr)
            std::abort();
    }
    if (logic_message(logic, 0) != nullptr || logic_message(logic, logic.num_texts + 1) != nullptr) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start_input();
    state.logics[LOGIC].data = fuzz::padded(data, size);
    decode_logic(LOGIC);
    const agi_logic& logic = state.logics[LOGIC];
    check_logic(logic, size);
    state.current_logic = LOGIC;
    for (int m = 1; m <= logic.num_texts; ++m) format_text(logic_message(logic, m));
    unload_logic(LOGIC);
    return 0;
}
