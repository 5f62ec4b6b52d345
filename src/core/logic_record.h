// The logic executor's record: the debugger's switches, the nesting of
// calls, and the watches that keep a logic from running without end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvel {

struct debug_state {
    bool debug_mode = false;
    int32_t debug_steps = 0;
    bool trace_logic0 = true;
    bool show_opcodes = false;
};

// A row of the command tables: the name, the argument bytes and their kinds,
// and which arguments the trace shows as variables.
struct agi_command {
    const char* name;
    uint16_t arg_count;  // argument bytes behind the code (said's count its own)
    const char* kinds;   // one arg_kind letter per argument, as stored
    uint16_t var_mask;   // the trace shows as variables: bit 7 argument 1, ... bit 1 argument 7
};

// Statements run in one tick, counted against a logic that never waits.
struct runaway_watch {
    uint64_t tick = 0;       // the tick the count belongs to
    int32_t statements = 0;  // run since that tick
    std::string report;      // the logic stopped in that tick, or ""
};

struct logic_record {
    debug_state debugger;
    int seconds_tests = 0;            // tests of the seconds since the clock last moved
    int call_depth = 0;               // nested calls running now
    uint32_t jumps_since_events = 0;  // backward jumps since the window's events were last taken
    runaway_watch watch;
    // The action table with the changes of the games' interpreter versions
    // applied; empty in a fresh context, which the command table fills from
    // the stored one when it is first used.
    std::vector<agi_command> action_table;
};

}  // namespace korvel
