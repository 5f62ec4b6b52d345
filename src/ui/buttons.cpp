/*
 * Tests the pointer against a rectangle worked out from a button's position and label.
 */
#include "ui/buttons.h"

#include "core/pointer.h"

namespace korvel {

namespace {
constexpr int GLYPH_SIZE = 8;
}

int button_hit(int x, int y, const std::string& label) {
    // "OK" at x 208 gives 208 + 8 x 2 + 2 = 226, so x from 205 to 226 hits.
    const int right = x + GLYPH_SIZE * int(label.size()) + 2;
    return pointer().x >= x - 3 && pointer().x <= right && pointer().y >= y - 3 && pointer().y <= y + 10;
}

}  // namespace korvel
