// The input is [compiler] [source text]: byte 0 mod 4 picks the logic,
// picture, view or sound compiler of korvel-make. A source either compiles
// or is refused with a compile_error; what compiles fits a game file and
// loads in Korvel's own decoders.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/fuzz_common.h"
#include "core/game_state.h"
#include "graphics/picture.h"
#include "graphics/view.h"
#include "logic/logic.h"
#include "logic_compiler.h"
#include "picture_compiler.h"
#include "sound/sound.h"
#include "sound_compiler.h"
#include "view_compiler.h"

using namespace korvel;

namespace {

// The limit is checked on the compiled bytes alone; the zero padding is added afterwards and does
// not count towards it. An oversized result aborts, so the fuzzer reports it as a finding.
resource_buffer loaded(const make::bytes& resource) {
    if (resource.size() > make::MAX_RESOURCE) std::abort();
    make::bytes data = resource;
    data.resize(data.size() + RESOURCE_PADDING, 0);
    return data;
}

// The compile call runs first in each case: a compile_error leaves before the slot gets its data
// or ENTRY_LOADED, so a refused source needs no unloading.
void compile_and_load(int compiler, const std::string& source) {
    switch (compiler) {
    case 0: {
        const make::word_numbers words = {{"look", 20}, {"door", 31}};
        make::logic_options options;
        options.words = &words;
        // Any include name gets this same text, so no file is read, and as it includes nothing
        // itself, nesting ends here.
        options.read_include = [](const std::string& name, const std::string&) -> std::optional<make::included_file> {
            return make::included_file{name, "define lamp i7\nmessage 2 \"included\""};
        };
        state.logics[1] = agi_logic{};
        state.logics[1].data = loaded(make::compile_logic(source, options));
        state.dir_logic[1].entry_flags |= ENTRY_LOADED;
        if (decode_logic(1) != 0) std::abort();
        unload_logic(1);
        break;
    }
    case 1:
        state.pictures[1].data = loaded(make::compile_picture(source));
        state.dir_pic[1].entry_flags |= ENTRY_LOADED;
        // The result is not checked, unlike the logic's and view's: here only a crash or a
        // sanitizer report counts.
        draw_picture(1, 1);
        unload_picture(1);
        break;
    case 2:
        state.views[1] = agi_view{};
        state.views[1].resource = loaded(make::compile_view(source));
        state.dir_view[1].entry_flags |= ENTRY_LOADED;
        if (decode_view(1) != 0) std::abort();
        unload_view(1);
        break;
    default:
        state.sounds[1].data = loaded(make::compile_sound(source));
        state.dir_sound[1].entry_flags |= ENTRY_LOADED;
        prepare_sound(1);
        unload_sound(1);
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without a first byte there is no compiler to pick, and size - 1 would wrap round. A single
    // byte is enough: 6 gives 6 % 4 = 2, the view compiler, with an empty source.
    if (size == 0) return 0;
    fuzz::start_input();
    const std::string source(reinterpret_cast<const char*>(data + 1), size - 1);
    // Only compile_error counts as a refusal; any other exception escapes and ends the run as a
    // finding.
    try {
        compile_and_load(data[0] % 4, source);
    } catch (const make::compile_error&) {
        // a refused source
    }
    return 0;
}
