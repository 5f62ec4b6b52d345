// View resources for tests, stated as cels and the loops that use them:
//
//   using namespace korvel::test;
//   view_plan plan;
//   plan.cels = {pixel_cel({"44.", "113"}, 0x05),          // '.' is no pixel
//                {3, 2, 0x05, {0x42, 0x00, 0x12, 0x31, 0x00}}};  // raw runs
//   plan.loops = {{0, 1}, {1}};        // loop 0 shows cels 0 and 1, loop 1 cel 1
//   plan.description = "A key.";
//   install_view(4, build_view(plan));  // loaded and decoded, as the loader would
//
// Loops that list the same cel share its data, as mirrored loops do in
// real views.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/game_folder.h"
#include "view_compiler.h"

namespace korvel::test {

using make::cel_plan;
using make::view_plan;

// Header bits of a cel stored as loop owner shows it and flipped elsewhere.
constexpr uint8_t mirrored_for(int owner) { return uint8_t(0x80 | (owner << 4)); }

// A cel from rows of hex digits, one a pixel; '.' is the transparent colour
// (the header's low nibble). Trailing transparent pixels get no run.
cel_plan pixel_cel(const std::vector<std::string>& rows, uint8_t header);
bytes build_view(const view_plan& plan);
// A crafted layout: the loop table holds `loops` entries that all point at
// one loop, whose `cels` entries all point at one stored cel.
bytes one_cel_everywhere(int loops, int cels, const cel_plan& cel);
// Stores the bytes as view n's loaded resource and decodes it; returns
// what decode_view returned.
int install_view(int n, bytes data);

}  // namespace korvel::test
