/*
 * Fills, drains and cycles a key queue, showing that it holds 15 keys in order, turns the next one
 * away and gives 0 when popped empty.
 */
#include <gtest/gtest.h>

#include "platform/key_queue.h"

namespace korvel {
namespace {

TEST(KeyQueue, HoldsFifteenKeysAndDropsTheSixteenth) {
    key_queue queue;
    for (int key = 1; key <= 15; ++key) EXPECT_TRUE(queue.push(key)) << key;
    EXPECT_FALSE(queue.push(16));
    for (int key = 1; key <= 15; ++key) EXPECT_EQ(queue.pop(), key);
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.pop(), 0);
}

// Two keys pass through per round, so 80 in all go through a queue of 15 places and its positions
// wrap several times.
TEST(KeyQueue, KeepsOrderAcrossTheEndOfTheRing) {
    key_queue queue;
    for (int round = 0; round < 40; ++round) {
        ASSERT_TRUE(queue.push(round));
        ASSERT_TRUE(queue.push(round + 1000));
        EXPECT_EQ(queue.pop(), round);
        EXPECT_EQ(queue.pop(), round + 1000);
    }
    EXPECT_TRUE(queue.empty());
}

}  // namespace
}  // namespace korvel
