#include "input/keys.h"

namespace korvel {

namespace {
// PC keyboard set 1 scan codes of the letters A..Z.
constexpr unsigned char letter_scan_codes[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};
}  // namespace

int letter_scan_code(char letter) {
    if (letter >= 'a' && letter <= 'z') letter = char(letter - 32);
    if (letter < 'A' || letter > 'Z') return 0;
    return letter_scan_codes[letter - 'A'];
}

}  // namespace korvel
