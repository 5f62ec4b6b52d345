#include "resources/packed_picture.h"

#include <algorithm>

#include "core/bytes.h"

namespace korvel {

namespace {

// The picture commands whose argument is packed, and the end of a picture.
constexpr uint8_t SET_VISUAL_COLOUR = 0xF0;
constexpr uint8_t SET_PRIORITY_COLOUR = 0xF2;
constexpr uint8_t PICTURE_END = 0xFF;

}  // namespace

// Version 3 pictures store the argument of 0xF0 and 0xF2 as one nibble, and
// everything after it shifted by half a byte until the next such argument.
resource_buffer unpack_picture(resource_buffer packed, size_t length, std::string& problem) {
    const byte_view in(packed.data(), std::min(length, packed.size()));
    resource_buffer out;
    out.reserve(length + length / 2 + RESOURCE_PADDING);
    problem.clear();
    bool nibble_mode = false;
    uint8_t saved = 0;
    size_t taken = 0;
    while (true) {
        if (taken == in.size()) {
            problem = "the packed picture ends at offset " + std::to_string(taken) + " without its end code";
            break;
        }
        uint8_t b = uint8_t(in.u8(taken++));
        const uint8_t d = nibble_mode ? uint8_t((saved << 4) | (b >> 4)) : b;
        out.push_back(d);
        if (d == PICTURE_END) break;
        if (d == SET_VISUAL_COLOUR || d == SET_PRIORITY_COLOUR) {
            if (nibble_mode) {
                out.push_back(b & 0x0F);
            } else if (taken < in.size()) {
                b = uint8_t(in.u8(taken++));
                out.push_back(b >> 4);
            } else {
                problem = "the packed picture ends inside the colour command at offset " + std::to_string(taken - 1);
                break;
            }
            nibble_mode = !nibble_mode;
        }
        saved = b;
    }
    out.resize(out.size() + RESOURCE_PADDING, 0);
    return out;
}

}  // namespace korvel
