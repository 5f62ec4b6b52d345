// The logic executor's record: the debugger's switches, the nesting of
// calls, and the watches that keep a logic from running without end.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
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

// The map korvel-make writes beside a game it built (logic/source_map.h):
// where each statement of a logic comes from, and the names its sources
// define.
struct source_place {
    int32_t offset = 0;  // of the statement in the logic's data
    uint32_t file = 0;   // index into source_map::files
    int32_t line = 0;
};
struct defined_name {
    char kind = 'v';  // an arg_kind letter: v, f, o, i, s or c
    uint8_t number = 0;
    std::string name;
};
struct logic_sources {
    std::vector<source_place> places;  // by offset
    std::vector<defined_name> names;
    std::optional<uint32_t> crc;  // the CRC-32 of the logic's bytes the map was made from, when it says
};
struct source_map {
    bool present = false;
    std::vector<std::string> files;
    std::array<logic_sources, 256> logics;
};

// A break stops before the statement at an offset of a logic; a watch
// after the statement that changed a variable or a flag.
struct break_point {
    int number = 0;  // as breaks lists it
    int logic = 0;
    int32_t offset = 0;
};
struct watch_point {
    int number = 0;
    bool flag = false;  // a flag, else a variable
    uint8_t target = 0;
    uint8_t value = 0;  // as last seen
};
// A logic being run, innermost last: its number and the statement it is at.
struct logic_frame {
    int logic = 0;
    int32_t at = 0;
};
struct debug_stops {
    std::vector<break_point> breaks;
    std::vector<watch_point> watches;
    int next_number = 1;
    std::vector<logic_frame> frames;
    // The source line the trace showed last, so it is shown once per line.
    int traced_logic = -1;
    uint32_t traced_file = 0;
    int32_t traced_line = 0;
};

struct logic_record {
    debug_state debugger;
    source_map sources;
    debug_stops stops;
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
