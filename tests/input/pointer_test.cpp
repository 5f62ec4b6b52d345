/*
 * Checks that a pointer position, once set, reads back unchanged, and that a fresh start puts both
 * coordinates back to 0.
 */
#include <gtest/gtest.h>

#include "input/pointer.h"
#include "support/fresh_start.h"

namespace korvel {
namespace {

TEST(Pointer, KeepsWhereTheDriverSetItUntilTheProcessReset) {
    start_fresh();
    set_pointer(212, 186);
    EXPECT_EQ(pointer().x, 212);
    EXPECT_EQ(pointer().y, 186);
    start_fresh();
    EXPECT_EQ(pointer().x, 0);
    EXPECT_EQ(pointer().y, 0);
}

}  // namespace
}  // namespace korvel
