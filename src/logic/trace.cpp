#include "logic/trace.h"

#include "core/game_state.h"
#include "core/log.h"
#include "core/resource_records.h"
#include "logic/command_table.h"
#include "logic/executor.h"

namespace korvel {

namespace {

constexpr int DUMP_BYTES = 9;

// The row naming byte b, or null when the mode's table has no such code.
const agi_command* row_of(int b, int mode) {
    if (b >= CODE_OR) return &special_command(b);
    if (mode == TRACE_ACTION) return b < ACTION_COUNT ? &action_command(b) : nullptr;
    return b < TEST_COUNT ? &test_command(b) : nullptr;
}

void print_arguments(const agi_command& row, const byte_view& view, size_t ip) {
    unsigned mask = row.var_mask;
    for (size_t i = 1; i <= row.arg_count; ++i) {
        const int a = int(view.u8(ip + i));
        if (i > 1) console_print(",");
        if (mask & 0x80) console_print("v%d[%d]", a, get_var(a));
        else console_print("%d", a);
        mask <<= 1;
    }
}

}  // namespace

void trace_instruction(int n, int mode, const char* text) {
    if (text != nullptr) {
        console_print("         %s\n", text);
        return;
    }
    const agi_logic& logic = state.logics[size_t(n) & 255];
    // The whole buffer, padding included: the dump may run past the code,
    // and bytes past the buffer read as 0.
    const byte_view view(logic.data);
    const size_t ip = size_t(logic.ip);
    console_print("%03d:%04x ", n, unsigned(logic.ip));
    const int b = int(view.u8(ip));
    if (debugger().show_opcodes) {
        for (int i = 0; i < DUMP_BYTES; ++i)
            console_print(i + 1 < DUMP_BYTES ? "%02X " : "%02X\n         ", view.u8(ip + size_t(i)));
    }
    const agi_command* row = row_of(b, mode);
    if (row == nullptr) {
        console_print("(code %d)\n", b);
        return;
    }
    console_print("%s ", row->name);
    if (b < CODE_OR) print_arguments(*row, view, ip);
    console_print("\n");
}

}  // namespace korvel
