/*
 * Ends a run by exception, so destructors run during the unwinding.
 */
#include "core/run_end.h"

namespace korvel {

void end_run(int status) { throw run_end{status}; }

}  // namespace korvel
