// The debugger's breaks and watches, which the console sets. A break stops
// the game before the statement at an offset of a logic; a watch after the
// statement that changed a variable or a flag, naming the old value, the
// new one and the statement. Either stops it as the console's debug does:
// step and cont go on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvel {

// "003:0012", with " room3.logic:14" behind it when the map has the place.
std::string code_place_text(int n, int32_t offset);

// The number breaks lists them by.
int add_break(int logic, int32_t offset);
int add_watch(bool flag, int target);
// False when no break or watch has the number.
bool delete_stop(int number);
// "v30, now 5", or "v30 counter, now 5" when the sources name it.
std::string watch_text(bool flag, int target);
// One line per break and watch, by number.
std::vector<std::string> stop_lines();

// The watched values as they are now: a change made at the console is no
// surprise to stop for.
void note_watched_values();

// The executor's hooks: before the statement at offset of logic n, after
// it, and before logic 0 runs (a change the interpreter made between the
// cycles' logics).
void check_breaks(int n, int32_t offset);
void check_watches(int n, int32_t offset);
void check_watches_between_cycles();

// The chain of logic calls, the running one first: "003:0012 room3.logic:14",
// then the callers; empty when no logic runs.
std::vector<std::string> call_chain();

}  // namespace korvel
