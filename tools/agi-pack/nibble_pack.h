// The nibble packing of version 3 pictures, from the writing side: the
// bytes unpack_picture (resources/packed_picture.h) turns back into the picture.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/bytes.h"

namespace korvel::pack {

// The packed picture, or nothing (with why saying what stands in the way)
// when unpacking would not give back exactly these bytes up to the end code:
// a colour argument above 15, a picture cut inside a colour command, an end
// code that is a pen style's argument. What follows the end code is dropped
// (pictures are drawn up to it); unpacked_length is what remains.
std::optional<std::vector<uint8_t>> nibble_pack(const byte_view& picture, size_t& unpacked_length, std::string& why);

}  // namespace korvel::pack
