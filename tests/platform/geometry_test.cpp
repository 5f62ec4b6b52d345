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
        const row_span rows = window_rows(y, scale);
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
        {-40, -10, 2, 0, 0},       // letterbox bands clamp to the edge
        {700, 500, 2, 319, 199},
    };
    for (const point& c : cases) {
        const frame_point p = window_to_frame(c.px, c.py, c.scale);
        EXPECT_EQ(p.x, c.x) << c.px << "," << c.py << " at " << c.scale;
        EXPECT_EQ(p.y, c.y) << c.px << "," << c.py << " at " << c.scale;
    }
}

}  // namespace
}  // namespace korvel
