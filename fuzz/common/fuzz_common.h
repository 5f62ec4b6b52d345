// What every fuzz target shares: a clean process for each input and the
// resource buffer the loader would hand a decoder.
#pragma once

#include <cstddef>
#include <cstdint>

#include "resources/resource_loader.h"

namespace korvel::fuzz {

// Resets every subsystem, as the unit tests do, and keeps the console
// lines in memory (at fuzzing speed standard error would drown the report
// of a real fault) with the console closed, as a running game has it: an
// open console redraws itself for every line.
void start_input();

// The bytes followed by the loader's 32 zero bytes.
resource_buffer padded(const uint8_t* data, size_t size);

}  // namespace korvel::fuzz
