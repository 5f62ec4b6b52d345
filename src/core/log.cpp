#include "core/log.h"

#include <cstdarg>
#include <cstdio>

namespace korvel {

namespace {

// Per process: the console attaches itself once and stays.
log_sink current_sink = nullptr;

}  // namespace

void console_print(const char* format, ...) {
    char text[LOG_TEXT_MAX + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);

    if (current_sink) current_sink(text);
    else std::fputs(text, stderr);
}

void set_log_sink(log_sink sink) { current_sink = sink; }

}  // namespace korvel
