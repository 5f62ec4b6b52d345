#include "ui/screen_shake.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/screen_size.h"
#include "graphics/screen.h"
#include "objects/sprites.h"
#include "ui/poll_step.h"

namespace korvel {

namespace {

constexpr int SHAKE_OFFSET = 3;  // the moved image is 3 pixels right and 3 down

// Copies the still image into the moved one, SHAKE_OFFSET pixels right and
// down, over a black background.
void build_moved_image(const std::vector<uint8_t>& still, std::vector<uint8_t>& moved) {
    std::fill(moved.begin(), moved.end(), uint8_t(0));
    const int width = FRAME_WIDTH - SHAKE_OFFSET;
    for (int y = 0; y < FRAME_HEIGHT - SHAKE_OFFSET; ++y)
        std::copy_n(&still[frame_index(0, y)], width, &moved[frame_index(SHAKE_OFFSET, y + SHAKE_OFFSET)]);
}

// One shake step: a poll, then the image on screen until the next one.
void show_shake_image(const std::vector<uint8_t>& image) {
    poll_step();
    std::copy(image.begin(), image.end(), frame_buffer().begin());
    refresh_screen();
    flush_screen();
}

}  // namespace

void shake_screen(int count) {
    show_all_sprites();
    const std::vector<uint8_t> still(frame_buffer().begin(), frame_buffer().end());
    std::vector<uint8_t> moved(frame_buffer().size());
    build_moved_image(still, moved);
    for (int i = 0; i < 2 * count; ++i) {
        show_shake_image(moved);
        show_shake_image(still);
    }
}

}  // namespace korvel
