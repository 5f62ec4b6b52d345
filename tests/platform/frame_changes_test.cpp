/*
 * Checks that take_changes returns the smallest box around the pixels where two frames differ,
 * looking only inside the rectangle it is given, and copies those pixels into the second frame, so
 * that a repeated call finds nothing new.
 */
#include <gtest/gtest.h>

#include "platform/frame_changes.h"

namespace korvel {
namespace {

TEST(FrameChanges, TheBoxHoldsWhatDiffersAndShownTakesIt) {
    frame_plane frame{}, shown{};
    frame[size_t(10 * FRAME_WIDTH + 5)] = 3;
    frame[size_t(12 * FRAME_WIDTH + 40)] = 7;
    const changed_box box = take_changes(frame, shown, 0, 0, FRAME_WIDTH - 1, FRAME_HEIGHT - 1);
    EXPECT_EQ(box.x1, 5);
    EXPECT_EQ(box.x2, 40);
    EXPECT_EQ(box.y1, 10);
    EXPECT_EQ(box.y2, 12);
    EXPECT_EQ(shown, frame);
    EXPECT_TRUE(take_changes(frame, shown, 0, 0, FRAME_WIDTH - 1, FRAME_HEIGHT - 1).empty()) << "shown already";
}

TEST(FrameChanges, OnlyTheRectangleAskedForIsLookedAt) {
    frame_plane frame{}, shown{};
    frame[size_t(10 * FRAME_WIDTH + 5)] = 3;
    frame[size_t(100 * FRAME_WIDTH + 200)] = 7;
    // Only the second pixel, at (200, 100), lies inside, so the box shrinks to that one point.
    const changed_box box = take_changes(frame, shown, 150, 50, 400, 300);  // past the frame's edges
    EXPECT_EQ(box.x1, 200);
    EXPECT_EQ(box.x2, 200);
    EXPECT_EQ(box.y1, 100);
    EXPECT_EQ(box.y2, 100);
    EXPECT_EQ(shown[size_t(10 * FRAME_WIDTH + 5)], 0) << "outside the rectangle";
    EXPECT_TRUE(take_changes(frame, shown, 20, 20, 10, 10).empty()) << "an empty rectangle";
}

}  // namespace
}  // namespace korvel
