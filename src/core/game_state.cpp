/*
 * Works on the shared game record: flags packed eight to a byte, byte variables and the priority
 * table. It also deciphers text and draws random numbers from the context's engine, which the
 * seeding functions set.
 */
#include "core/game_state.h"

#include <ctime>
#include <random>

#include "core/context.h"
#include "core/options.h"

namespace korvel {

// Per process: how the program was started (options.h).
launch_settings launch;

namespace {

// The keys every AGI game file in the field is enciphered with.
constexpr char CIPHER_KEY[] = "Avis Durgan";
constexpr char CIPHER_KEY_AGDS[] = "Alex Simkin";
constexpr size_t CIPHER_KEY_LENGTH = 11;

}  // namespace

int get_flag(int n) { return (state.flags[(n >> 3) & 31] >> (n & 7)) & 1; }

void set_flag(int n, int value) {
    // Flag 10 is bit 2 of byte 1.
    uint8_t& byte = state.flags[(n >> 3) & 31];
    const uint8_t bit = uint8_t(1u << (n & 7));
    if (value) byte |= bit;
    else byte &= uint8_t(~bit);
}

void toggle_flag(int n) { state.flags[(n >> 3) & 31] ^= uint8_t(1u << (n & 7)); }

int get_var(int n) { return state.vars[n & 255]; }

// Only the low byte is kept: 256 is stored as 0, -1 as 255.
void set_var(int n, int value) { state.vars[n & 255] = uint8_t(value); }

void decrypt_text(uint8_t* buffer, size_t length) {
    const char* key = options.agds_mode ? CIPHER_KEY_AGDS : CIPHER_KEY;
    for (size_t i = 0; i < length; ++i) buffer[i] ^= uint8_t(key[i % CIPHER_KEY_LENGTH]);
}

// Maps any t to 1..2147483646, so the seed is never 0.
void seed_random_with(uint32_t t) { ctx().random_engine.seed(t % 2147483646u + 1); }

void seed_random() {
    if (launch.have_seed) seed_random_with(launch.seed);
    else seed_random_with(uint32_t(std::time(nullptr)));
}

uint32_t next_random() { return uint32_t(ctx().random_engine()); }

uint32_t random_below(uint32_t n) {
    const uint32_t r = next_random();
    // For n = 0 the raw number comes back, avoiding a division by zero.
    return n == 0 ? r : r % n;
}

void set_default_priority_table() {
    for (int y = 0; y < GAME_HEIGHT; ++y) {
        // Rows 0 to 47 get 4; row 48 is the first with 5.
        const int band = y / 12 + 1;
        state.priority_table[y] = uint8_t(band < 4 ? 4 : band);
    }
}

}  // namespace korvel
