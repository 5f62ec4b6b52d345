#include "logic/trace.h"

#include <cstdio>

#include "core/context.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/resource_records.h"
#include "logic/command_table.h"
#include "logic/executor.h"
#include "logic/source_map.h"

namespace korvel {

namespace {

constexpr int DUMP_BYTES = 9;

// The row naming byte b, or null when the mode's table has no such code.
const agi_command* row_of(int b, int mode) {
    if (b >= CODE_OR) return &special_command(b);
    if (mode == TRACE_ACTION) return b < ACTION_COUNT ? &action_command(b) : nullptr;
    return b < TEST_COUNT ? &test_command(b) : nullptr;
}

// Argument by argument: a variable the mask marks as vN[VALUE], any other
// as its number; with a map, a number the sources named by its name.
std::string arguments_text(int n, const agi_command& row, const byte_view& view, size_t ip) {
    std::string out;
    unsigned mask = row.var_mask;
    for (size_t i = 1; i <= row.arg_count; ++i) {
        const int a = int(view.u8(ip + i));
        if (i > 1) out += ",";
        const std::string* name = name_in_logic(n, char(argument_kind(row, int(i) - 1)), a);
        if (mask & 0x80) out += (name ? *name : "v" + std::to_string(a)) + "[" + std::to_string(get_var(a)) + "]";
        else out += name ? *name : std::to_string(a);
        mask <<= 1;
    }
    return out;
}

// The whole buffer, padding included: the dump may run past the code, and
// bytes past the buffer read as 0.
byte_view logic_bytes(int n) { return byte_view(state.logics[size_t(n) & 255].data); }

// Without steps in between, a source line shows once however many of its
// instructions are traced.
void print_source_line(int n, int32_t offset) {
    const source_place* place = source_place_of(n, offset);
    debug_stops& stops = ctx().logic.stops;
    if (place == nullptr) return;
    if (stops.traced_logic == n && stops.traced_file == place->file && stops.traced_line == place->line) return;
    stops.traced_logic = n;
    stops.traced_file = place->file;
    stops.traced_line = place->line;
    console_print("[%s]\n", source_place_text(n, offset).c_str());
}

}  // namespace

std::string instruction_text(int n, int32_t offset, int mode) {
    char head[16];
    std::snprintf(head, sizeof head, "%03d:%04x ", n, unsigned(offset));
    const byte_view view = logic_bytes(n);
    const int b = int(view.u8(size_t(offset)));
    const agi_command* row = row_of(b, mode);
    if (row == nullptr) return head + std::string("(code ") + std::to_string(b) + ")";
    std::string out = head + std::string(row->name) + " ";
    if (b < CODE_OR) out += arguments_text(n, *row, view, size_t(offset));
    return out;
}

void trace_instruction(int n, int mode, const char* text) {
    if (text != nullptr) {
        console_print("         %s\n", text);
        return;
    }
    const int32_t offset = state.logics[size_t(n) & 255].ip;
    print_source_line(n, offset);
    std::string line = instruction_text(n, offset, mode);
    if (debugger().show_opcodes) {
        const byte_view view = logic_bytes(n);
        std::string dump;
        for (int i = 0; i < DUMP_BYTES; ++i) {
            char hex[16];
            std::snprintf(hex, sizeof hex, i + 1 < DUMP_BYTES ? "%02X " : "%02X\n         ",
                          unsigned(view.u8(size_t(offset) + size_t(i))));
            dump += hex;
        }
        line.insert(9, dump);
    }
    console_print("%s\n", line.c_str());
}

}  // namespace korvel
