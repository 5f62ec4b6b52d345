#include <gtest/gtest.h>

#include "core/pointer.h"
#include "driver/program.h"

namespace korvel {
namespace {

TEST(Pointer, KeepsWhereTheDriverSetItUntilTheProcessReset) {
    reset_process_state();
    set_pointer(212, 186);
    EXPECT_EQ(pointer().x, 212);
    EXPECT_EQ(pointer().y, 186);
    reset_process_state();
    EXPECT_EQ(pointer().x, 0);
    EXPECT_EQ(pointer().y, 0);
}

}  // namespace
}  // namespace korvel
