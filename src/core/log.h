// The program's one diagnostic output: every progress and error line goes
// through console_print. The debug console takes the lines once it has
// attached itself as the sink (console/console.h); until then, and in the
// tools that have no console, they go to standard error.
#pragma once

#include <cstddef>

#include "core/printf_format.h"

namespace korvel {

void console_print(const char* format, ...) KORVEL_PRINTF_FORMAT(1, 2);

// Receives each printed text, formatted and cut to LOG_TEXT_MAX characters.
using log_sink = void (*)(const char* text);
constexpr size_t LOG_TEXT_MAX = 509;

// The sink that takes the lines from now on; null gives them back to
// standard error. One per process, as the console is.
void set_log_sink(log_sink sink);

}  // namespace korvel
