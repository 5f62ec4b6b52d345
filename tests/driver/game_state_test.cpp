/*
 * Checks the basic helpers on the shared game state: flags and variables, the text cipher, the
 * random numbers and the table of priority bands. The helpers change global state, so the fixture
 * calls start_fresh before every test, and the random tests set their own seed to get known
 * numbers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "core/game_state.h"
#include "core/options.h"
#include "support/fresh_start.h"

namespace korvel {
namespace {

class GameState : public ::testing::Test {
protected:
    void SetUp() override { start_fresh(); }
};

// Flag n is bit n % 8 of byte n / 8: flag 8 is the lowest bit of byte 1, flag 255 the highest of
// byte 31.
TEST_F(GameState, FlagBitsLieInTheirBytes) {
    set_flag(8, 1);
    set_flag(255, 1);
    EXPECT_EQ(state.flags[1], 0x01);
    EXPECT_EQ(state.flags[31], 0x80);
    toggle_flag(8);
    EXPECT_EQ(get_flag(8), 0);
    EXPECT_EQ(get_flag(255), 1);
    set_flag(255, 0);
    EXPECT_EQ(state.flags[31], 0);
}

TEST_F(GameState, VariablesKeepTheLowByte) {
    // 300 - 256 = 44, and -1 wraps to 255.
    set_var(7, 300);
    EXPECT_EQ(get_var(7), 44);
    set_var(7, -1);
    EXPECT_EQ(get_var(7), 255);
}

TEST_F(GameState, DecryptTextWrapsTheKeyAndUndoesItself) {
    // Zeros come back as the key itself; two bytes more than its 11 characters show it starting
    // over.
    uint8_t buffer[13] = {};
    decrypt_text(buffer, sizeof buffer);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 11), "Avis Durgan");
    EXPECT_EQ(buffer[11], 'A');
    EXPECT_EQ(buffer[12], 'v');
    decrypt_text(buffer, sizeof buffer);
    for (uint8_t b : buffer) EXPECT_EQ(b, 0);
}

TEST_F(GameState, AgdsGamesUseTheirOwnKey) {
    options.agds_mode = 1;
    uint8_t buffer[11] = {};
    decrypt_text(buffer, sizeof buffer);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 11), "Alex Simkin");
}

TEST_F(GameState, RandomFollowsTheMinimalStandardStep) {
    seed_random_with(0);  // state 1
    EXPECT_EQ(next_random(), 48271u);
    EXPECT_EQ(next_random(), uint32_t(48271ull * 48271ull % 2147483647ull));
    seed_random_with(2147483645u);  // the largest state, 2147483646
    EXPECT_EQ(next_random(), uint32_t(2147483646ull * 48271ull % 2147483647ull));
}

// The generator is the standard library's minstd_rand, seeded with the
// state in 1..2147483646: the same numbers on every platform, and a saved
// test run replays the same wanderers and dithered pictures.
TEST_F(GameState, RandomIsTheStandardMinstdRand) {
    seed_random_with(0);  // state 1, as a default-constructed minstd_rand
    uint32_t last = 0;
    for (int i = 0; i < 10000; ++i) last = next_random();
    EXPECT_EQ(last, 399268537u);  // the 10000th number the C++ standard requires of minstd_rand
    // The last two seeds wrap: 2147483646 gives state 1, as seed 0 does, and 4294967295 gives 3 +
    // 1 = 4. The added 1 avoids state 0, which would yield zeros for ever.
    for (const uint32_t t : {1u, 7u, 12345u, 1767225600u, 2147483645u, 2147483646u, 4294967295u}) {
        SCOPED_TRACE(t);
        std::minstd_rand reference(t % 2147483646u + 1);
        seed_random_with(t);
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(next_random(), reference()) << "draw " << i;
    }
}

TEST_F(GameState, RandomBelowStaysInRange) {
    seed_random_with(12345);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(random_below(1), 0u);
        EXPECT_LT(random_below(7), 7u);
    }
    seed_random_with(99);
    // A limit of 0 returns the raw number instead of dividing by zero.
    const uint32_t raw = random_below(0);
    seed_random_with(99);
    EXPECT_EQ(raw, next_random());
}

TEST_F(GameState, DefaultPriorityTable) {
    set_default_priority_table();
    // The first band covers 48 rows, the later ones 12 each: row 155 gives 155 / 12 + 1 = 13.
    const struct { int row, band; } rows[] = {
        {0, 4}, {47, 4}, {48, 5}, {59, 5}, {60, 6}, {155, 13}, {156, 14}, {167, 14},
    };
    for (auto r : rows) EXPECT_EQ(state.priority_table[r.row], r.band) << "row " << r.row;
}

}  // namespace
}  // namespace korvel
