#include "logic/executor.h"

#include <array>
#include <cstdio>
#include <string>

#include "core/context.h"
#include "core/game_clock.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/platform_driver.h"
#include "core/reserved.h"
#include "core/ticks.h"
#include "logic/command_table.h"
#include "logic/conditions.h"
#include "logic/debug_stops.h"
#include "logic/logic.h"
#include "logic/trace.h"
#include "objects/sprites.h"
#include "resources/resource_access.h"
#include "resources/resource_loader.h"
#include "sound/sound.h"
#include "ui/poll_step.h"

namespace korvel {

namespace {

logic_record& run() { return ctx().logic; }

// Per process, as the console is.
debugger_prompt prompt;

// Tests of variable 11 a logic may make before a jump lets the clock move.
constexpr int CLOCK_TEST_LIMIT = 20;
// A script that loops for a long time without waiting would leave the window
// without its events (it could not even be closed), so every so many jumps
// the platform driver gets to handle them. The keys it queues wait as usual.
constexpr uint32_t JUMPS_BETWEEN_EVENTS = 1u << 16;

void keep_window_alive() {
    if (++run().jumps_since_events < JUMPS_BETWEEN_EVENTS) return;
    run().jumps_since_events = 0;
    if (platform_installed()) platform().key_ready();
}

// A logic that never lets a tick pass would hang the game: the window would
// stop moving and a headless run would never reach its --ticks. So the
// statements run since the last tick are counted over every run, call and
// room change, and the logic running the RUNAWAY_STATEMENTS-th is stopped
// together with its callers. Only the driver's tick starts the count again.

void catch_up_with_the_clock() {
    if (ticks_counted() != run().watch.tick) run().watch = runaway_watch{ticks_counted(), 0, ""};
}

// What the statement whose first byte is b counts for.
int32_t statement_weight(int b) {
    switch (b) {
    case ACTION_NEW_ROOM:
    case ACTION_NEW_ROOM_V:
        return ROOM_CHANGE_STATEMENTS;
    case ACTION_DRAW_PIC:
    case ACTION_OVERLAY_PIC:
    case ACTION_DRAW:
    case ACTION_REPOSITION:
    case ACTION_REPOSITION_TO:
    case ACTION_REPOSITION_TO_V:
        return SCREEN_WORK_STATEMENTS;
    default:
        return 1;
    }
}

// Counts the statement at offset at, whose first byte is b; false (with a
// console line) when the logic runs without end. Games poll for the end
// flag of a playing sound without a tick, which time sets, so while one
// plays the count restarts.
//
// The clock is looked at when a logic starts, on every jump (a logic runs
// without end only by jumping back or calling again) and before a stop,
// not at every statement: statements after a tick that passed inside one
// count towards the old tick until then, and the look before a stop
// forgives them, so no logic that lets ticks pass is ever stopped.
bool count_statement(int n, int32_t at, int b) {
    if (b == CODE_ELSE) catch_up_with_the_clock();
    run().watch.statements += statement_weight(b);
    if (run().watch.statements < RUNAWAY_STATEMENTS) return true;
    if (ticks_counted() != run().watch.tick) {
        catch_up_with_the_clock();
        run().watch.statements = statement_weight(b);
        return true;
    }
    if (sound_playing()) {
        run().watch.statements = 0;
        return true;
    }
    char line[64];
    std::snprintf(line, sizeof line, "logic %d at offset %04x runs without end", n, unsigned(at));
    run().watch.report = line;
    console_print("%s\n", line);
    return false;
}

// With no steps left, waits in poll steps (the window and the console stay
// alive) until the console grants more or leaves the debugger. The
// instruction waited at is the first of the steps granted, so "step 3"
// runs and traces three instructions.
void debug_hook(int n) {
    if (debugger().debug_steps == 0) {
        draw_all_sprites();
        if (prompt.show) prompt.show();
        while (debugger().debug_steps == 0 && debugger().debug_mode) poll_step();
        if (prompt.end_wait) prompt.end_wait();
        erase_all_sprites();
    }
    if (!debugger().debug_mode || debugger().debug_steps <= 0) return;
    if (n == 0 && !debugger().trace_logic0) return;
    trace_instruction(n, TRACE_ACTION, nullptr);
    --debugger().debug_steps;
}

// A script that polls the seconds in a loop would never see them change
// while it runs, so its jumps let one tick pass now and then.
void let_clock_advance() {
    if (platform_installed()) platform().wait_tick();
    advance_clock();
    run().seconds_tests = 0;
}

// ELSE / goto: ip is behind the 0xFE byte. False when the jump is unusable.
bool take_jump(int n, agi_logic& logic) {
    const int32_t at = logic.ip - 1;
    const byte_view code = code_view(logic);
    if (!code.has(size_t(logic.ip), 2)) {
        report_bad_code(n, at, "jump runs past the end of the code");
        return false;
    }
    const int32_t target = logic.ip + 2 + code.le16_signed(size_t(logic.ip));
    if (target < 2 || target > logic.code_end) {
        report_bad_code(n, at, "jump leads outside the code");
        return false;
    }
    logic.ip = target;
    if (run().seconds_tests > CLOCK_TEST_LIMIT) let_clock_advance();
    keep_window_alive();
    return true;
}

// An action: ip is behind its code byte. False when the logic must stop.
bool run_action(int n, agi_logic& logic, int code) {
    const int32_t at = logic.ip - 1;
    if (code >= ACTION_COUNT) {
        report_bad_code(n, at, "unknown command");
        return false;
    }
    const int count = action_command(code).arg_count;
    const byte_view bytes = code_view(logic);
    if (!bytes.has(size_t(logic.ip), size_t(count))) {
        report_bad_code(n, at, "arguments run past the end of the code");
        return false;
    }
    std::array<uint8_t, MAX_ARGS> args = {};
    for (int i = 0; i < count && i < MAX_ARGS; ++i) args[i] = uint8_t(bytes.u8(size_t(logic.ip + i)));
    action_handler_for(code)(args.data());
    running_logic().ip += count;
    return true;
}

// Runs one statement at ip; false when the logic must stop with 0.
bool run_statement(int n, agi_logic& logic, int b) {
    switch (b) {
    case CODE_ELSE:
        return take_jump(n, logic);
    case CODE_IF:
        eval_condition(n);
        return true;
    case CODE_OR:
    case CODE_NOT:
        report_bad_code(n, logic.ip - 1, "condition code outside a condition");
        return false;
    default:
        return run_action(n, logic, b);
    }
}

// Makes sure logic n is loaded; false (with a console line) when it can't be.
bool ensure_loaded(int n) {
    if (state.dir_logic[n].entry_flags & ENTRY_LOADED) return true;
    load_resource(RES_LOGIC, n);
    if (state.dir_logic[n].entry_flags & ENTRY_LOADED) return true;
    console_print("Logic %d can't be loaded; not run\n", n);
    return false;
}

// The logic being run, on the chain that where shows, for as long as it
// runs: left by any way out, a run's end thrown through it included.
class running_frame {
public:
    explicit running_frame(int n) : depth_(run().stops.frames.size()) { run().stops.frames.push_back({n, 0}); }
    ~running_frame() { run().stops.frames.resize(depth_); }
    running_frame(const running_frame&) = delete;
    running_frame& operator=(const running_frame&) = delete;
    void at(int32_t offset) { run().stops.frames[depth_].at = offset; }

private:
    size_t depth_;
};

}  // namespace

void set_debugger_prompt(const debugger_prompt& given) { prompt = given; }

void stop_in_debugger() {
    debugger().debug_mode = true;
    debugger().debug_steps = 0;
    if (prompt.stopped) prompt.stopped();
}

debug_state& debugger() { return ctx().logic.debugger; }

agi_logic& running_logic() { return state.logics[size_t(state.current_logic & 255)]; }

void note_variable_test(int v, int w) {
    if (v == VAR_SECONDS || w == VAR_SECONDS) ++run().seconds_tests;
}

int clock_tests() { return run().seconds_tests; }

const char* current_message(int m) { return logic_message(running_logic(), m); }

const char* current_message_for(const char* command, int m) {
    const char* text = current_message(m);
    if (text == nullptr) console_print("%s: logic %d has no message %d\n", command, state.current_logic, m);
    return text;
}

const std::string& runaway_report() {
    catch_up_with_the_clock();
    return run().watch.report;
}

void report_bad_code(int n, int32_t offset, const char* what) {
    console_print("Logic %d: %s at offset %04x; logic stopped\n", n, what, unsigned(offset));
}

int run_logic(int n) {
    if (n < 0 || n > 255) {
        console_print("Logic %d: no such logic\n", n);
        return 0;
    }
    if (!ensure_loaded(n)) return 0;
    agi_logic& logic = state.logics[n];
    state.current_logic = n;
    logic.ip = logic.scan_start;
    run().seconds_tests = 0;
    catch_up_with_the_clock();
    if (logic.ip >= logic.code_end || state.quit_request != 0) return 0;
    if (logic.ip < 2) {
        report_bad_code(n, logic.ip, "scan start before the code");
        return 0;
    }
    if (run().call_depth == 0 && !run().stops.watches.empty()) check_watches_between_cycles();
    running_frame frame(n);
    for (;;) {
        const int32_t at = logic.ip;
        frame.at(at);
        if (!run().stops.breaks.empty()) check_breaks(n, at);
        if (debugger().debug_mode) debug_hook(n);
        const int b = int(code_view(logic).u8(size_t(logic.ip)));
        if (!count_statement(n, logic.ip, b)) return 0;
        ++logic.ip;
        if (b == CODE_RETURN) return 1;
        if (!run_statement(n, logic, b)) return 0;
        if (!run().stops.watches.empty()) check_watches(n, at);
        if (state.new_room_pending != 0) return 0;
        if (!run().watch.report.empty()) return 0;  // stopped in a called logic
        if (logic.ip >= logic.code_end) return 0;
        if (state.quit_request != 0) return 0;
    }
}

void call_logic(int n) {
    const int caller = state.current_logic & 255;
    if (run().call_depth >= MAX_CALL_DEPTH) {
        console_print("call: logic %d nested deeper than %d calls in logic %d; call stopped\n", n,
                      MAX_CALL_DEPTH, caller);
        return;
    }
    const int32_t caller_ip = state.logics[caller].ip;
    ++run().call_depth;
    run_logic(n);
    --run().call_depth;
    state.current_logic = caller;
    state.logics[caller].ip = caller_ip;
}

void call_action(int code, const uint8_t* args) {
    const action_handler handler = action_handler_for(code & 255);
    if (handler == nullptr) {
        console_print("call_action: no action %d\n", code & 255);
        return;
    }
    handler(args);
}

}  // namespace korvel
