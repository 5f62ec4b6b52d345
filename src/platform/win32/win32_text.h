// Text at the edge of the Windows calls, without a Windows header: Korvel
// keeps paths as UTF-8, Windows takes UTF-16; and a string read from the
// registry is whatever its writer stored there.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// Bytes that are not UTF-8 become U+FFFD each.
std::u16string utf8_to_utf16(std::string_view text);
// A surrogate without its partner becomes U+FFFD.
std::string utf16_to_utf8(std::u16string_view text);

// The string in a registry read of a REG_SZ value: bytes_read bytes (as the
// read reported them) into a buffer of capacity characters. The value may
// lack its terminating zero, or report more bytes than the buffer holds, or
// an odd count: the string ends at the first zero or at the end of what is
// both read and in the buffer, whichever comes first.
std::u16string registry_text(const char16_t* buffer, size_t capacity, size_t bytes_read);

// Characters of the buffer LastFolder is read into and written from.
constexpr size_t LAST_FOLDER_CHARS = 260;

// The LastFolder value to store for a folder (empty after a cancel): the
// path followed by zeros, LAST_FOLDER_CHARS characters in all; a longer
// path keeps one terminating zero.
std::vector<char16_t> last_folder_value(std::u16string_view folder);

}  // namespace korvel
