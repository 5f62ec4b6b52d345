// CRC-32 as zip and PNG use it (the reflected 0xEDB88320 polynomial), for
// the check sum at the end of a saved game and the names of the save
// folders of games without an id.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korvel {

// Continues the sum of earlier bytes (start from 0).
uint32_t crc32_update(uint32_t crc, const uint8_t* data, size_t size);

}  // namespace korvel
