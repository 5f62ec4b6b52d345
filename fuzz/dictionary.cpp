// The input is a typed line and a words.tok image: byte 0 is the line's
// length n, the next n bytes are the line, the rest is words.tok. The
// dictionary is built, the line parsed, and every parsed word looked up.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/fuzz_common.h"
#include "core/game_state.h"
#include "resources/dictionary.h"
#include "resources/parser.h"

using namespace korvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzz::start_input();
    const size_t length = std::min<size_t>(data[0], size - 1);
    std::string line(reinterpret_cast<const char*>(data + 1), length);
    build_dictionary(data + 1 + length, size - 1 - length);
    parse_input(line.data());
    if (state.parsed_count < 0 || state.parsed_count > MAX_PARSED_WORDS) std::abort();
    for (int i = 0; i < state.parsed_count; ++i) find_word(state.parsed_words[size_t(i)].text.c_str());
    free_dictionary();
    return 0;
}
