// Why the run is ending badly. Whatever stops the program with a failing
// status notes its cause here ("LOGDIR: is a folder", "OBJECT: missing");
// the program prints it once on standard error as "korvel: CAUSE" when it
// ends, besides whatever the console log says.
#pragma once

#include <functional>
#include <string>

namespace korvel {

// Records the cause; the first one noted wins, since later failures are
// usually its consequences.
void note_failure(const std::string& cause);

// The cause noted so far, or "" when none was.
const std::string& failure_cause();

// Prints "korvel: CAUSE" on standard error once, for a failing status (any
// but 0, the restart code and the closed window). With no cause noted it
// names the status, so no failing run ends without a word.
void report_failure(int status);

// Runs the program's top and returns its status. Nothing thrown gets past
// it: memory running out ends the run with STATUS_NO_MEMORY ("out of
// memory"), a file system error with STATUS_FILE, and anything else with
// STATUS_RESOURCE, as what a run works on is the game's data; the cause is
// noted in each case.
int run_guarded(const std::function<int()>& body);

}  // namespace korvel
