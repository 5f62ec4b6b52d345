// The input is a message text behind one byte, the line width: the text is
// expanded with format_text in a game whose variables, strings, parsed
// words, items and messages are all set (some holding escapes of their
// own), and the result is broken into lines of that width.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/fuzz_common.h"
#include "core/game_state.h"
#include "graphics/text.h"
#include "logic/logic.h"
#include "resources/objects_file.h"
#include "support/game_folder.h"
#include "logic_compiler.h"

using namespace korvel;

namespace {

constexpr int ROOM = 4;

// Message 3 of the room names itself; the strings do the same.
constexpr char MESSAGES[] =
    "message 1 \"You have %v3|3 points.\"\n"
    "message 2 \"The %w1 is %0 2 here.\"\n"
    "message 3 \"again %m3 and %s1\"\n"
    "message 4 \"%g1 and %v255|2\"\n";
constexpr char STRINGS[][STRING_LENGTH + 1] = {"Ego", "%s1%s1", "%v1 %m1", "\\%s2"};

std::vector<uint8_t> room_logic;
std::vector<uint8_t> object_file;

void install(int n, const std::vector<uint8_t>& bytes) {
    state.logics[size_t(n)].data = fuzz::padded(bytes.data(), bytes.size());
    decode_logic(n);
}

void set_up_game() {
    install(0, room_logic);
    install(ROOM, room_logic);
    state.current_logic = ROOM;
    decode_objects(object_file.data(), object_file.size());
    for (int v = 0; v < 256; ++v) set_var(v, v * 7);
    for (size_t s = 0; s < std::size(STRINGS); ++s) std::strcpy(state.strings[s].data(), STRINGS[s]);
    state.parsed_words[0] = {20, "door"};
    state.parsed_words[1] = {30, "%w1%w1"};
    state.parsed_count = 2;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    room_logic = assemble_logic(std::string("return\n") + MESSAGES);
    object_file = test::encode_objects({{"key", 4}, {"lamp", 255}, {"%s1 box", 7}});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzz::start_input();
    set_up_game();
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const char* result = format_text(text);
    if (std::strlen(result) >= size_t(MAX_LEN)) std::abort();
    int width = int(data[0]) - 8;
    const std::string lines = wrap_text(result, width);
    // Wrapping only turns blanks into line ends and adds them inside words,
    // and the width it gives back (the window's) holds every line.
    if (lines.size() < std::strlen(result)) std::abort();
    for (size_t start = 0; start <= lines.size();) {
        const size_t end = std::min(lines.find('\n', start), lines.size());
        if (end - start > size_t(width)) std::abort();
        start = end + 1;
    }
    return 0;
}
