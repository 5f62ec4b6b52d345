#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/dib_layout.h"

namespace korvel {
namespace {

TEST(DibLayout, FrameRowsLandOnTheirBottomUpBitmapRows) {
    // 640 x 480 at scale 2: frame row y shows on window rows
    // ceil(12y/5) .. ceil(12(y+1)/5) - 1, stored from the bitmap's last row up.
    struct row { int y, first_stored, last_stored; };
    const row cases[] = {{0, 479, 477}, {1, 476, 475}, {2, 474, 472}, {199, 1, 0}};
    for (const row& c : cases) {
        const pixel_span rows = window_rows(c.y, 2);
        EXPECT_EQ(dib_row(rows.first, 480), c.first_stored) << c.y;
        EXPECT_EQ(dib_row(rows.last, 480), c.last_stored) << c.y;
    }
    EXPECT_EQ(dib_stride(640), 640);
    EXPECT_EQ(dib_stride(321), 324);
}

TEST(DibLayout, RepaintCoversTheWindowRowsOfTheFrameRectangle) {
    struct rect_case { int x1, y1, x2, y2, scale; window_rect want; };
    const rect_case cases[] = {
        {0, 0, 319, 199, 2, {0, 0, 640, 480}},
        {10, 1, 10, 1, 2, {20, 3, 22, 5}},        // frame row 1 is window rows 3..4
        {0, 2, 159, 3, 2, {0, 5, 320, 10}},
        {300, 190, 400, 250, 2, {600, 456, 640, 480}},  // clamped to the frame
        {0, 0, 0, 0, 3, {0, 0, 3, 4}},            // 720 rows at scale 3
    };
    for (const rect_case& c : cases) {
        const window_rect got = frame_to_window(c.x1, c.y1, c.x2, c.y2, c.scale);
        EXPECT_EQ(got.left, c.want.left) << c.x1 << "," << c.y1;
        EXPECT_EQ(got.top, c.want.top) << c.x1 << "," << c.y1;
        EXPECT_EQ(got.right, c.want.right) << c.x1 << "," << c.y1;
        EXPECT_EQ(got.bottom, c.want.bottom) << c.x1 << "," << c.y1;
    }
    EXPECT_EQ(frame_to_window(5, 5, 4, 9, 2).width(), 0);
    EXPECT_EQ(frame_to_window(0, 250, 10, 300, 2).height(), 0);
}

TEST(DibLayout, ColoursAreTheSixBitComponentsTimesFour) {
    std::array<palette_entry, PALETTE_SIZE> colours{};
    colours[0] = {0, 0, 0};
    colours[1] = {0, 0, 42};
    colours[14] = {63, 63, 21};
    colours[31] = {1, 2, 3};
    const auto entries = dib_colours(colours);
    EXPECT_EQ(entries[1].blue, 168);
    EXPECT_EQ(entries[1].red, 0);
    EXPECT_EQ(entries[14].red, 252);
    EXPECT_EQ(entries[14].green, 252);
    EXPECT_EQ(entries[14].blue, 84);
    EXPECT_EQ(entries[31].red, 4);
    EXPECT_EQ(entries[31].green, 8);
    EXPECT_EQ(entries[31].blue, 12);
    EXPECT_EQ(entries[31].reserved, 0);

    // An 8-bit display's palette repeats the 32 colours over its 256 entries.
    const auto logical = logical_colours(colours);
    for (const size_t i : {size_t(14), size_t(46), size_t(238)}) {
        EXPECT_EQ(logical[i].red, 252) << i;
        EXPECT_EQ(logical[i].blue, 84) << i;
        EXPECT_EQ(logical[i].flags, PALETTE_NO_COLLAPSE) << i;
    }
    EXPECT_EQ(logical[255].blue, 12);
}

// The Windows window places the picture and reads the pointer as the SDL
// window does; these are the numbers its client areas give.
TEST(DibLayout, FullScreenKeepsThePictureShapeAndCentresIt) {
    struct fit_case { int client_w, client_h; frame_rect want; };
    const fit_case cases[] = {
        {640, 480, {0, 0, 640, 480}},
        {1920, 1080, {240, 0, 1440, 1080}},  // bands left and right
        {1280, 1024, {0, 32, 1280, 960}},    // bands above and below
        {0, 0, {}},                          // minimised: nothing is drawn
    };
    for (const fit_case& c : cases)
        EXPECT_EQ(fit_frame(c.client_w, c.client_h), c.want) << c.client_w << "x" << c.client_h;
}

TEST(DibLayout, PointerInTheClientAreaLandsOnItsFramePixel) {
    struct point { int px, py; frame_rect view; int x, y; };
    const point cases[] = {
        {639, 479, {0, 0, 640, 480}, 319, 199},   // 479 / 2 = 239, 5 * 239 / 6 = 199
        {0, 0, {0, 0, 640, 480}, 0, 0},
        {3, 5, {0, 0, 640, 480}, 1, 1},
        {240, 0, {240, 0, 1440, 1080}, 0, 0},     // the picture's corner in full screen
        {1679, 1079, {240, 0, 1440, 1080}, 319, 199},
        {960, 540, {240, 0, 1440, 1080}, 160, 100},
        {10, 500, {240, 0, 1440, 1080}, 0, 92},   // in the band: the nearest edge
    };
    for (const point& c : cases) {
        const frame_point frame = window_to_frame(c.px, c.py, c.view);
        EXPECT_EQ(frame.x, c.x) << c.px << "," << c.py;
        EXPECT_EQ(frame.y, c.y) << c.px << "," << c.py;
    }
}

}  // namespace
}  // namespace korvel
