#include "console/console.h"

#include <cstdarg>
#include <cstdio>

namespace korvel {
// Placeholder: the console log is being written.
int console_timer = 0;
bool console_waiting = false;
namespace { std::string history; }
void console_print(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    history += text;
    std::fputs(text, stderr);
}
void register_console_commands() {}
bool open_console_log(const std::string&) { return true; }
bool console_key(int) { return false; }
void console_tick() {}
void console_prompt() {}
std::vector<std::string> console_lines() { return {}; }
const std::string& console_history() { return history; }
void reset_console_state() { history.clear(); }
}  // namespace korvel
