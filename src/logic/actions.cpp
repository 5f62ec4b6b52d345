#include "logic/actions.h"

namespace korvel {
// Placeholder until the action handlers land.
action_handler action_handler_for(int) { return nullptr; }
void report_unavailable(const char*) {}
void reset_unavailable_reports() {}
}  // namespace korvel
