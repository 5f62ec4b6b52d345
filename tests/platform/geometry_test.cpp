#include <gtest/gtest.h>

#include <vector>

#include "core/screen_size.h"
#include "platform/sdl/geometry.h"

namespace korvel {
namespace {

class RowMapping : public testing::TestWithParam<int> {};

TEST_P(RowMapping, CoversEveryWindowRowExactlyOnce) {
    const int scale = GetParam();
    std::vector<int> owners(size_t(window_height(scale)), -1);
    for (int y = 0; y < FRAME_HEIGHT; ++y) {
        const pixel_span rows = window_rows(y, scale);
        ASSERT_LE(rows.first, rows.last) << "frame row " << y;
        for (int row = rows.first; row <= rows.last; ++row) {
            ASSERT_LT(row, window_height(scale));
            EXPECT_EQ(owners[size_t(row)], -1) << "window row " << row << " shown twice";
            owners[size_t(row)] = y;
        }
    }
    for (size_t row = 0; row < owners.size(); ++row) EXPECT_NE(owners[row], -1) << row;
}

INSTANTIATE_TEST_SUITE_P(Scales, RowMapping, testing::Values(1, 2, 3));

TEST(RowMapping, ScaleTwoGivesTwoOrThreeRowsAFrameRow) {
    struct row { int y, first, last; };
    const row cases[] = {{0, 0, 2}, {1, 3, 4}, {2, 5, 7}, {3, 8, 9}, {4, 10, 11}, {199, 478, 479}};
    for (const row& c : cases) {
        EXPECT_EQ(window_rows(c.y, 2).first, c.first) << c.y;
        EXPECT_EQ(window_rows(c.y, 2).last, c.last) << c.y;
    }
    EXPECT_EQ(window_width(2), 640);
    EXPECT_EQ(window_height(2), 480);
}

TEST(PointerMapping, WindowPixelsLandOnTheirFramePixels) {
    struct point { int px, py, scale, x, y; };
    const point cases[] = {
        {0, 0, 2, 0, 0},
        {639, 479, 2, 319, 199},   // 479 / 2 = 239, 5 * 239 / 6 = 199
        {1, 2, 2, 0, 0},
        {3, 5, 2, 1, 1},           // (5 / 2) * 5 / 6 = 1, though window row 5 shows frame row 2
        {959, 719, 3, 319, 199},
        {-40, -10, 2, 0, 0},       // points outside the window clamp to the edge
        {700, 500, 2, 319, 199},
    };
    for (const point& c : cases) {
        const frame_point p = window_to_frame(c.px, c.py, fit_frame(window_width(c.scale), window_height(c.scale)));
        EXPECT_EQ(p.x, c.x) << c.px << "," << c.py << " at " << c.scale;
        EXPECT_EQ(p.y, c.y) << c.px << "," << c.py << " at " << c.scale;
    }
}

// A window of any size shows the frame in its largest 4:3 rectangle,
// centred; the pointer follows the frame, and the bands beside it clamp to
// the frame's edge.
TEST(Letterbox, WindowSizesGiveTheFrameRectangleAndPointer) {
    struct point { int px, py, x, y; };
    struct layout {
        int w, h;
        frame_rect area;
        std::vector<point> points;
    };
    const layout cases[] = {
        {640, 480, {0, 0, 640, 480}, {{0, 0, 0, 0}, {639, 479, 319, 199}}},
        {320, 240, {0, 0, 320, 240}, {{319, 239, 319, 199}, {5, 6, 5, 5}}},
        {960, 720, {0, 0, 960, 720}, {{959, 719, 319, 199}, {3, 3, 1, 0}}},
        // Wider than 4:3 (a maximised window on a 16:9 screen): bands left and right.
        {1920, 1080, {240, 0, 1440, 1080}, {{240, 0, 0, 0}, {1679, 1079, 319, 199}, {100, 540, 0, 100},
                                            {1800, 540, 319, 100}, {960, 540, 160, 100}}},
        // Taller than 4:3: bands above and below.
        {640, 600, {0, 60, 640, 480}, {{320, 60, 160, 0}, {320, 10, 160, 0}, {320, 599, 160, 199}}},
        {1000, 800, {0, 25, 1000, 750}, {{999, 774, 319, 199}, {500, 400, 160, 100}}},
        // One pixel too wide for scale 2 keeps scale 2.
        {641, 480, {0, 0, 640, 480}, {{640, 479, 319, 199}}},
        {0, 0, {}, {{10, 10, 0, 0}}},
    };
    for (const layout& c : cases) {
        const frame_rect area = fit_frame(c.w, c.h);
        EXPECT_EQ(area, c.area) << c.w << "x" << c.h;
        for (const point& p : c.points) {
            const frame_point f = window_to_frame(p.px, p.py, area);
            EXPECT_EQ(f.x, p.x) << c.w << "x" << c.h << " at " << p.px << "," << p.py;
            EXPECT_EQ(f.y, p.y) << c.w << "x" << c.h << " at " << p.px << "," << p.py;
        }
    }
}

// At any size each window row and column of the frame rectangle shows one
// frame row or column, and the spans follow each other without a gap.
TEST(Letterbox, SpansTileTheFrameRectangle) {
    for (const int size : {200, 240, 333, 480, 750, 1080, 1920}) {
        for (const int count : {FRAME_WIDTH, FRAME_HEIGHT}) {
            int next = 0;
            for (int i = 0; i < count; ++i) {
                const pixel_span span = frame_span(i, count, size);
                ASSERT_EQ(span.first, next) << i << " of " << count << " over " << size;
                for (int p = span.first; p <= span.last; ++p) ASSERT_EQ(p * count / size, i) << p;
                next = span.last + 1;
            }
            EXPECT_EQ(next, size) << count << " over " << size;
        }
    }
}

}  // namespace
}  // namespace korvel
