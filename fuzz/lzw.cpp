// The input is a version 3 volume's stored resource behind its expanded
// length (16 bits, little-endian): it is expanded as the loader would. The
// input's bytes themselves are then packed by agi-pack's coder and must
// expand back to exactly what they were.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/fuzz_common.h"
#include "core/bytes.h"
#include "lzw_compress.h"
#include "resources/lzw.h"

using namespace korvel;

namespace {

// Whatever the stream held, the buffer ends in the loader's zero padding
// and holds no more than the length asked for.
void check_padding(const resource_buffer& out, size_t length) {
    if (out.size() < RESOURCE_PADDING || out.size() > length + RESOURCE_PADDING) std::abort();
    if (std::any_of(out.end() - RESOURCE_PADDING, out.end(), [](uint8_t b) { return b != 0; })) std::abort();
}

void expand_stored(const uint8_t* data, size_t size) {
    if (size < 2) return;
    const size_t length = data[0] | size_t(data[1]) << 8;
    resource_buffer out;
    const lzw_outcome outcome = lzw_expand(byte_view(data + 2, size - 2), length, out);
    check_padding(out, length);
    if (outcome.error.empty() && out.size() != length + RESOURCE_PADDING) std::abort();
}

void round_trip(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> packed = pack::lzw_compress(byte_view(data, size));
    resource_buffer out;
    const lzw_outcome outcome = lzw_expand(byte_view(packed.data(), packed.size()), size, out);
    if (!outcome.error.empty() || !outcome.warning.empty()) std::abort();
    if (out.size() != size + RESOURCE_PADDING || !std::equal(data, data + size, out.begin())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start_input();
    expand_stored(data, size);
    round_trip(data, size);
    return 0;
}
