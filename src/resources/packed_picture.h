// The storage of version 3 pictures: the colour argument of 0xF0 and 0xF2 is
// one nibble, and everything after it is shifted by half a byte until the
// next such argument. The volume loader unpacks them as it reads them, so
// the picture decoder sees the plain version 2 commands.
#pragma once

#include <cstddef>
#include <string>

#include "core/resource_records.h"

namespace korvel {

// Expands a version 3 picture of length bytes into a resource buffer with
// its 32 padding bytes. The expansion stops at the end code; when the bytes
// end first, what they held is kept and problem says where they ended (""
// otherwise).
resource_buffer unpack_picture(resource_buffer packed, size_t length, std::string& problem);

}  // namespace korvel
