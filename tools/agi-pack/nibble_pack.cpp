#include "nibble_pack.h"

#include <algorithm>

#include "resources/packed_picture.h"
#include "resources/resource_loader.h"

namespace korvel::pack {

namespace {

constexpr uint8_t PICTURE_END = 0xFF;
constexpr uint8_t PEN_STYLE = 0xF9;

bool is_colour_command(uint8_t d) { return d == 0xF0 || d == 0xF2; }

// The picture as a string of nibbles, walked the way unpack_picture walks
// it: every byte whole, the argument of a colour command as one nibble, up
// to the end code. end is where the walk stopped.
std::optional<std::vector<uint8_t>> nibbles_of(const byte_view& picture, size_t& end, std::string& why) {
    std::vector<uint8_t> nibbles;
    size_t i = 0;
    while (i < picture.size()) {
        const uint8_t d = uint8_t(picture.u8(i++));
        nibbles.push_back(d >> 4);
        nibbles.push_back(d & 0x0F);
        if (d == PICTURE_END) break;
        if (!is_colour_command(d)) continue;
        if (i == picture.size()) {
            why = "it ends inside the colour command at offset " + std::to_string(i - 1);
            return std::nullopt;
        }
        const uint8_t colour = uint8_t(picture.u8(i++));
        if (colour > 0x0F) {
            why = "the colour " + std::to_string(colour) + " at offset " + std::to_string(i - 1) +
                  " does not fit in a nibble";
            return std::nullopt;
        }
        nibbles.push_back(colour);
    }
    // The bytes after the end code are never drawn, and unpacking drops
    // them, unless that end code is the argument of a pen style.
    if (i < picture.size() && i >= 2 && picture.u8(i - 2) == PEN_STYLE) {
        why = "the pen style at offset " + std::to_string(i - 2) + " takes the end code as its argument";
        return std::nullopt;
    }
    end = i;
    return nibbles;
}

}  // namespace

std::optional<std::vector<uint8_t>> nibble_pack(const byte_view& picture, size_t& unpacked_length, std::string& why) {
    size_t end = 0;
    auto nibbles = nibbles_of(picture, end, why);
    if (!nibbles) return std::nullopt;
    if (nibbles->size() % 2 != 0) nibbles->push_back(0);
    std::vector<uint8_t> packed;
    for (size_t k = 0; k < nibbles->size(); k += 2) packed.push_back(uint8_t((*nibbles)[k] << 4 | (*nibbles)[k + 1]));
    // The reader is the judge: anything it would read differently stays unpacked.
    std::string problem;
    const resource_buffer unpacked = unpack_picture(packed, packed.size(), problem);
    const byte_view data = resource_data(unpacked);
    if (data.size() != end || !std::equal(data.data(), data.data() + data.size(), picture.data())) {
        why = problem.empty() ? "it does not unpack to the same bytes" : problem;
        return std::nullopt;
    }
    unpacked_length = end;
    return packed;
}

}  // namespace korvel::pack
