#include "logic/conditions.h"

#include <array>

#include "core/game_state.h"
#include "core/log.h"
#include "logic/command_table.h"
#include "logic/executor.h"
#include "logic/logic.h"
#include "logic/test_commands.h"
#include "logic/trace.h"

namespace korvel {

namespace {

// Bytes a test element occupies, its code byte included, for every code
// but said's, whose length is in its first argument byte: what a skip steps
// over. Codes 252..255 (OR, NOT, IF, the end) are one byte.
std::array<uint8_t, 256> element_bytes_table() {
    std::array<uint8_t, 256> bytes{};
    for (int e = 0; e < 256; ++e) bytes[size_t(e)] = uint8_t(e <= 251 ? 1 + test_command(e).arg_count : 1);
    return bytes;
}

const std::array<uint8_t, 256> ELEMENT_BYTES = element_bytes_table();

// Bytes the test e occupies at pos (code byte included), or 0 when said's
// length byte is past the end of the code.
size_t element_size(const byte_view& code, size_t pos, int e) {
    if (e != TEST_SAID) return ELEMENT_BYTES[size_t(e)];
    if (!code.has(pos + 1)) return 0;
    return 2 + 2 * size_t(code.u8(pos + 1));
}

// Steps element by element from pos to the next byte `stop` (0xFC or 0xFF),
// as the evaluator skips; false when the code ends first.
bool skip_to(const byte_view& code, size_t& pos, uint8_t stop) {
    while (code.has(pos)) {
        const uint32_t e = code.u8(pos);
        if (e == stop) return true;
        if (e == TEST_SAID) pos += 2 + 2 * size_t(code.u8(pos + 1));
        else pos += ELEMENT_BYTES[e];
    }
    return false;
}

}  // namespace

std::vector<int32_t> statement_offsets(int n) {
    std::vector<int32_t> starts;
    const agi_logic& logic = state.logics[size_t(n) & 255];
    if (!(state.dir_logic[size_t(n) & 255].entry_flags & ENTRY_LOADED)) return starts;
    const byte_view code = code_view(logic);
    size_t pos = 2;
    while (pos < size_t(logic.code_end) && code.has(pos)) {
        starts.push_back(int32_t(pos));
        const int b = int(code.u8(pos));
        if (b == CODE_RETURN) pos += 1;
        else if (b == CODE_ELSE) pos += 3;
        else if (b == CODE_IF) {
            ++pos;
            if (!skip_to(code, pos, CODE_IF)) break;
            pos += 3;
        } else if (b < ACTION_COUNT) pos += 1 + size_t(action_command(b).arg_count);
        else break;
    }
    return starts;
}

namespace {

// The test with its arguments, known to be all there.
int run_known_test(int code, const uint8_t* args) {
    switch (code) {
    case 1: return test_equaln(args);
    case 2: return test_equalv(args);
    case 3: return test_lessn(args);
    case 5: return test_greatern(args);
    case 7: return test_isset(args);
    case 12: return test_controller(args);
    case 14: return test_said(args);
    default: return test_handler_for(code)(args);
    }
}

bool tracing(int n) { return debugger().debug_mode && (debugger().trace_logic0 || n != 0); }

// Leaves ip at the end of the code after a condition that can't be read.
int condition_fault(int n, agi_logic& logic, size_t at, const char* what) {
    report_bad_code(n, int32_t(at), what);
    logic.ip = logic.code_end;
    return 0;
}

// The false exit: from the element that decided, on to the block length,
// then over the block.
int skip_block(int n, agi_logic& logic, const byte_view& code, size_t last) {
    size_t pos = last;
    if (!skip_to(code, pos, CODE_IF) || !code.has(pos + 1, 2))
        return condition_fault(n, logic, last, "condition runs past the end of the code");
    const size_t end = pos + 3 + code.le16(pos + 1);
    if (end > size_t(logic.code_end))
        return condition_fault(n, logic, pos, "IF block runs past the end of the code");
    logic.ip = int32_t(end);
    return 0;
}

// The true exit: ip is behind the 0xFF byte, in front of the block length.
int enter_block(int n, agi_logic& logic, const byte_view& code) {
    if (!code.has(size_t(logic.ip), 2))
        return condition_fault(n, logic, size_t(logic.ip), "IF block length runs past the end of the code");
    logic.ip += 2;
    return 1;
}

// How a condition list came out, or what one element of it leaves to do.
enum class list_step { go_on, holds, fails, unreadable };

// A walk through one condition list, element by element.
struct list_walk {
    int n;
    agi_logic& logic;
    const byte_view& code;
    bool negate = false;  // a NOT stands before the next test
    bool in_or = false;   // inside an OR group none of whose tests has held yet
};

// A NOT turns the next test round; an OR opens a group, and the OR that
// closes a group none of whose tests held makes the list false.
list_step take_marker(list_walk& w, int e) {
    if (e == CODE_NOT) {
        w.negate = !w.negate;
        return list_step::go_on;
    }
    if (w.in_or) return list_step::fails;
    w.in_or = true;
    return list_step::go_on;
}

// Runs the test at `at`, its arguments behind it; 1 or 0 after any NOT,
// -1 when the arguments run past the end of the code.
int take_test(list_walk& w, int e, size_t at) {
    const size_t size = element_size(w.code, at, e);
    if (size == 0 || !w.code.has(at, size)) return -1;
    int t = run_known_test(e, w.code.data() + at + 1);
    w.logic.ip = int32_t(at + size);
    if (w.negate) t = !t;
    w.negate = false;
    return t;
}

// Outside an OR group a false test makes the list false. Inside, a true
// test settles the group, and the rest of it is skipped unread.
list_step count_test(list_walk& w, bool held) {
    if (!w.in_or) return held ? list_step::go_on : list_step::fails;
    if (!held) return list_step::go_on;
    size_t pos = size_t(w.logic.ip);
    if (!skip_to(w.code, pos, CODE_OR)) return list_step::unreadable;
    w.logic.ip = int32_t(pos + 1);
    w.in_or = false;
    return list_step::go_on;
}

// The element at ip; last is left at it.
list_step take_element(list_walk& w, size_t& last) {
    if (state.quit_request != 0) return list_step::holds;
    if (tracing(w.n)) trace_instruction(w.n, TRACE_TEST, nullptr);
    last = size_t(w.logic.ip);
    if (!w.code.has(last)) return list_step::unreadable;
    const int e = int(w.code.u8(last));
    ++w.logic.ip;
    if (e == CODE_NOT || e == CODE_OR) return take_marker(w, e);
    if (e == 0 || e >= TEST_COUNT) return list_step::holds;
    const int t = take_test(w, e, last);
    return t < 0 ? list_step::unreadable : count_test(w, t != 0);
}

// Evaluates the list: holds at its end, fails at the element that made it
// false (left in last), unreadable when the code ends inside it.
list_step evaluate_list(int n, agi_logic& logic, const byte_view& code, size_t& last) {
    list_walk walk{n, logic, code};
    list_step step = list_step::go_on;
    while (step == list_step::go_on) step = take_element(walk, last);
    return step;
}

}  // namespace

int run_test(int code, const uint8_t* args, int args_available) {
    if (code < 1 || code >= TEST_COUNT) return 0;
    const int needed = code == TEST_SAID ? (args_available > 0 ? 1 + 2 * args[0] : 1)
                                         : test_command(code).arg_count;
    if (args_available < needed) {
        console_print("%s: %d argument bytes given, %d needed\n", test_command(code).name,
                      args_available, needed);
        return 0;
    }
    return test_handler_for(code)(args);
}

int eval_condition(int n) {
    if (n < 0 || n > 255) {
        console_print("Logic %d: no such logic to test\n", n);
        return 0;
    }
    agi_logic& logic = state.logics[n];
    const byte_view code = code_view(logic);
    size_t last = size_t(logic.ip);
    const list_step outcome = evaluate_list(n, logic, code, last);
    if (outcome == list_step::unreadable)
        return condition_fault(n, logic, last, "condition runs past the end of the code");
    const int result =
        outcome == list_step::holds ? enter_block(n, logic, code) : skip_block(n, logic, code, last);
    if (tracing(n)) trace_instruction(n, TRACE_TEST, result ? "=TRUE" : "=FALSE");
    return result;
}

}  // namespace korvel
