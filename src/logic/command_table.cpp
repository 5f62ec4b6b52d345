/*
 * Holds the tables that turn a test, action or control code into its name, argument count,
 * argument kinds and handler, and the lookups that read them. Rows are checked while the program
 * compiles, so a malformed row stops the build instead of failing in a running game. Names and
 * handlers come from constant tables, while action rows are read from a copy in the context,
 * because argument counts there may be changed for an interpreter version. That copy is made on
 * first use, altered by the version adjustment and emptied by the reset, after which the next use
 * makes a new one.
 */
#include "logic/command_table.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/context.h"
#include "logic/actions_flow.h"
#include "logic/actions_input.h"
#include "logic/actions_menu.h"
#include "logic/actions_objects.h"
#include "logic/actions_picture.h"
#include "logic/actions_sound.h"
#include "logic/actions_system.h"
#include "logic/actions_text.h"
#include "logic/actions_view.h"
#include "logic/test_commands.h"

namespace korvel {

namespace {

// The letters of the arguments that take one byte each.
constexpr std::string_view BYTE_KINDS = "nvfmoisc";

// The bit of argument i (from 1) in a variable mask.
consteval uint16_t argument_bit(int i) { return uint16_t(0x80 >> (i - 1)); }

// In a row: argument i names a variable, but the trace shows it as the
// plain number, as it always has for put, put.v and mouse.posn.
consteval uint16_t traced_plain(int i) { return argument_bit(i); }

// Builds the mask with the first argument in the highest bit: "ovv" has variables second and
// third, so it gives 0x40 | 0x20 = 0x60. Eight arguments fit; a ninth would get 0x80 >> 8, which
// is 0, and would never be marked. The longest rows here have seven.
consteval uint16_t variable_bits(std::string_view kinds) {
    uint16_t mask = 0;
    // The index counts from 0 but argument_bit counts from 1, hence the + 1 in the call.
    for (size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i] == char(arg_kind::variable)) mask |= argument_bit(int(i) + 1);
    return mask;
}

// One letter per argument; said alone has a word list and a count of 0,
// its length being its own.
consteval bool kinds_fit(uint16_t args, std::string_view kinds) {
    // This has to come before the length test, because "w" is one letter long while its count is 0
    // and would be refused there.
    if (kinds == "w") return args == 0;
    // A row without arguments passes with "" and 0: the lengths agree and the loop below has
    // nothing to look at.
    if (kinds.size() != args) return false;
    // The word list letter is not among the byte kinds, so it cannot be mixed with other
    // arguments: "vw" with a count of 2 is refused here.
    for (const char c : kinds)
        if (BYTE_KINDS.find(c) == std::string_view::npos) return false;
    return true;
}

// Written in place of the handler of the one code in a table that has
// none: test 0 is no test, and the executor carries out return itself.
struct no_handler_t {};
// Its own type is what selects the constructor without a handler, so leaving a handler out has to
// be written openly in the row.
constexpr no_handler_t NO_HANDLER;

// A row as written, {name, argument count, kinds, handler}: a row without
// a handler, or with nullptr for one, does not build, nor do kinds that do
// not fit the count. The trace's variable mask comes from the kinds, less
// the traced_plain arguments a row adds as a fifth value.
template <typename Handler>
struct command_row : agi_command {
    // Stays null in a row written with NO_HANDLER, so whoever fetches a handler has to expect null
    // for code 0.
    Handler handler = nullptr;
    // Tells the two kinds of row apart for handlers_complete, which reads this flag and does not
    // compare handler pointers.
    bool handled = false;

    // The mask starts from the kinds and loses the bits in plain. For put.v, "vv" gives 0xC0, and
    // taking away traced_plain(1), 0x80, leaves 0x40, so only the second argument is traced as a
    // variable. The kinds string itself keeps both letters, so argument_kind still reports both as
    // variables.
    consteval command_row(const char* name, uint16_t args, const char* kinds, Handler handler, uint16_t plain = 0)
        : agi_command{name, args, kinds, uint16_t(variable_bits(kinds) & ~plain)}, handler(handler), handled(true) {
        // The constructor runs only at compile time, where reaching a throw is not a constant
        // expression. The compiler therefore rejects the row, and nothing is ever thrown at run
        // time.
        if (!kinds_fit(args, kinds)) throw "the kinds do not give one letter per argument";
    }
    // Passes through the main constructor, so a row without a handler has its kinds checked
    // against its count too. Handler{} has the exact handler type and so does not pick the deleted
    // nullptr overload.
    consteval command_row(const char* name, uint16_t args, const char* kinds, no_handler_t)
        : command_row(name, args, kinds, Handler{}) {
        // The main constructor has just set this to true, so it must be cleared here, after the
        // delegation.
        handled = false;
    }
    // A literal nullptr matches this overload exactly, better than its conversion to Handler, so
    // such a row is an error. Without it, nullptr would be accepted by the main constructor and
    // the row would count as handled.
    command_row(const char*, uint16_t, const char*, std::nullptr_t, uint16_t = 0) = delete;
};

using test_row = command_row<test_handler>;
using action_row = command_row<action_handler>;

// Test codes 0..18; code 0 is not a test.
constexpr std::array<test_row, TEST_COUNT> TEST_TABLE = {{
    {"", 0, "", NO_HANDLER},                             // 0
    {"equaln", 2, "vn", test_equaln},                    // 1
    {"equalv", 2, "vv", test_equalv},                    // 2
    {"lessn", 2, "vn", test_lessn},                      // 3
    {"lessv", 2, "vv", test_lessv},                      // 4
    {"greatern", 2, "vn", test_greatern},                // 5
    {"greaterv", 2, "vv", test_greaterv},                // 6
    {"isset", 1, "f", test_isset},                       // 7
    {"issetv", 1, "v", test_issetv},                     // 8
    {"has", 1, "i", test_has},                           // 9
    {"obj.in.room", 2, "iv", test_obj_in_room},          // 10
    {"posn", 5, "onnnn", test_posn},                     // 11
    {"controller", 1, "c", test_controller},             // 12
    {"have.key", 0, "", test_have_key},                  // 13
    {"said", 0, "w", test_said},                         // 14
    {"compare.strings", 2, "ss", test_compare_strings},  // 15
    {"obj.in.box", 5, "onnnn", test_obj_in_box},         // 16
    {"center.posn", 5, "onnnn", test_center_posn},       // 17
    {"right.posn", 5, "onnnn", test_right_posn},         // 18
}};

// The control codes 0xFC..0xFF, indexed by code - 0xFC.
constexpr std::array<agi_command, 4> CONTROL_TABLE = {{
    {"OR", 0, "", 0},    // 0xFC
    {"NOT", 0, "", 0},   // 0xFD
    {"ELSE", 0, "", 0},  // 0xFE
    {"IF", 0, "", 0},    // 0xFF
}};

// Action codes 0..182 as stored; return (0) is the executor's own.
constexpr std::array<action_row, ACTION_COUNT> STORED_ACTION_TABLE = {{
    {"return", 0, "", NO_HANDLER},                            // 0
    {"increment", 1, "v", act_increment},                     // 1
    {"decrement", 1, "v", act_decrement},                     // 2
    {"assignn", 2, "vn", act_assignn},                        // 3
    {"assignv", 2, "vv", act_assignv},                        // 4
    {"addn", 2, "vn", act_addn},                              // 5
    {"addv", 2, "vv", act_addv},                              // 6
    {"subn", 2, "vn", act_subn},                              // 7
    {"subv", 2, "vv", act_subv},                              // 8
    {"lindirectv", 2, "vv", act_lindirectv},                  // 9
    {"rindirect", 2, "vv", act_rindirect},                    // 10
    {"lindirectn", 2, "vn", act_lindirectn},                  // 11
    {"set", 1, "f", act_set},                                 // 12
    {"reset", 1, "f", act_reset},                             // 13
    {"toggle", 1, "f", act_toggle},                           // 14
    {"set.v", 1, "v", act_set_v},                             // 15
    {"reset.v", 1, "v", act_reset_v},                         // 16
    {"toggle.v", 1, "v", act_toggle_v},                       // 17
    {"new.room", 1, "n", act_new_room},                       // 18
    {"new.room.v", 1, "v", act_new_room_v},                   // 19
    {"load.logics", 1, "n", act_load_logics},                 // 20
    {"load.logics.v", 1, "v", act_load_logics_v},             // 21
    {"call", 1, "n", act_call},                               // 22
    {"call.v", 1, "v", act_call_v},                           // 23
    {"load.pic", 1, "v", act_load_pic},                       // 24
    {"draw.pic", 1, "v", act_draw_pic},                       // 25
    {"show.pic", 0, "", act_show_pic},                        // 26
    {"discard.pic", 1, "v", act_discard_pic},                 // 27
    {"overlay.pic", 1, "v", act_overlay_pic},                 // 28
    {"show.pri.screen", 0, "", act_show_pri_screen},          // 29
    {"load.view", 1, "n", act_load_view},                     // 30
    {"load.view.v", 1, "v", act_load_view_v},                 // 31
    {"discard.view", 1, "n", act_discard_view},               // 32
    {"animate.obj", 1, "o", act_animate_obj},                 // 33
    {"unanimate.all", 0, "", act_unanimate_all},              // 34
    {"draw", 1, "o", act_draw},                               // 35
    {"erase", 1, "o", act_erase},                             // 36
    {"position", 3, "onn", act_position},                     // 37
    {"position.v", 3, "ovv", act_position_v},                 // 38
    {"get.posn", 3, "ovv", act_get_posn},                     // 39
    {"reposition", 3, "ovv", act_reposition},                 // 40
    {"set.view", 2, "on", act_set_view},                      // 41
    {"set.view.v", 2, "ov", act_set_view_v},                  // 42
    {"set.loop", 2, "on", act_set_loop},                      // 43
    {"set.loop.v", 2, "ov", act_set_loop_v},                  // 44
    {"fix.loop", 1, "o", act_fix_loop},                       // 45
    {"release.loop", 1, "o", act_release_loop},               // 46
    {"set.cel", 2, "on", act_set_cel},                        // 47
    {"set.cel.v", 2, "ov", act_set_cel_v},                    // 48
    {"last.cel", 2, "ov", act_last_cel},                      // 49
    {"current.cel", 2, "ov", act_current_cel},                // 50
    {"current.loop", 2, "ov", act_current_loop},              // 51
    {"current.view", 2, "ov", act_current_view},              // 52
    {"number.of.loops", 2, "ov", act_number_of_loops},        // 53
    {"set.priority", 2, "on", act_set_priority},              // 54
    {"set.priority.v", 2, "ov", act_set_priority_v},          // 55
    {"release.priority", 1, "o", act_release_priority},       // 56
    {"get.priority", 2, "ov", act_get_priority},              // 57
    {"stop.update", 1, "o", act_stop_update},                 // 58
    {"start.update", 1, "o", act_start_update},               // 59
    {"force.update", 1, "o", act_force_update},               // 60
    {"ignore.horizon", 1, "o", act_ignore_horizon},           // 61
    {"observe.horizon", 1, "o", act_observe_horizon},         // 62
    {"set.horizon", 1, "n", act_set_horizon},                 // 63
    {"object.on.water", 1, "o", act_object_on_water},         // 64
    {"object.on.land", 1, "o", act_object_on_land},           // 65
    {"object.on.anything", 1, "o", act_object_on_anything},   // 66
    {"ignore.objs", 1, "o", act_ignore_objs},                 // 67
    {"observe.objs", 1, "o", act_observe_objs},               // 68
    {"distance", 3, "oov", act_distance},                     // 69
    {"stop.cycling", 1, "o", act_stop_cycling},               // 70
    {"start.cycling", 1, "o", act_start_cycling},             // 71
    {"normal.cycle", 1, "o", act_normal_cycle},               // 72
    {"end.of.loop", 2, "of", act_end_of_loop},                // 73
    {"reverse.cycle", 1, "o", act_reverse_cycle},             // 74
    {"reverse.loop", 2, "of", act_reverse_loop},              // 75
    {"cycle.time", 2, "ov", act_cycle_time},                  // 76
    {"stop.motion", 1, "o", act_stop_motion},                 // 77
    {"start.motion", 1, "o", act_start_motion},               // 78
    {"step.size", 2, "ov", act_step_size},                    // 79
    {"step.time", 2, "ov", act_step_time},                    // 80
    {"move.obj", 5, "onnnf", act_move_obj},                   // 81
    {"move.obj.v", 5, "ovvvf", act_move_obj_v},               // 82
    {"follow.ego", 3, "onf", act_follow_ego},                 // 83
    {"wander", 1, "o", act_wander},                           // 84
    {"normal.motion", 1, "o", act_normal_motion},             // 85
    {"set.dir", 2, "ov", act_set_dir},                        // 86
    {"get.dir", 2, "ov", act_get_dir},                        // 87
    {"ignore.blocks", 1, "o", act_ignore_blocks},             // 88
    {"observe.blocks", 1, "o", act_observe_blocks},           // 89
    {"block", 4, "nnnn", act_block},                          // 90
    {"unblock", 0, "", act_unblock},                          // 91
    {"get", 1, "i", act_get},                                 // 92
    {"get.v", 1, "v", act_get_v},                             // 93
    {"drop", 1, "i", act_drop},                               // 94
    {"put", 2, "iv", act_put, traced_plain(2)},               // 95
    {"put.v", 2, "vv", act_put_v, traced_plain(1)},           // 96
    {"get.room.v", 2, "vv", act_get_room_v},                  // 97
    {"load.sound", 1, "n", act_load_sound},                   // 98
    {"sound", 2, "nf", act_sound},                            // 99
    {"stop.sound", 0, "", act_stop_sound},                    // 100
    {"print", 1, "m", act_print},                             // 101
    {"print.v", 1, "v", act_print_v},                         // 102
    {"display", 3, "nnm", act_display},                       // 103
    {"display.v", 3, "vvv", act_display_v},                   // 104
    {"clear.lines", 3, "nnn", act_clear_lines},               // 105
    {"text.screen", 0, "", act_text_screen},                  // 106
    {"graphics", 0, "", act_graphics},                        // 107
    {"set.cursor.char", 1, "m", act_set_cursor_char},         // 108
    {"set.text.attribute", 2, "nn", act_set_text_attribute},  // 109
    {"shake.screen", 1, "n", act_shake_screen},               // 110
    {"configure.screen", 3, "nnn", act_configure_screen},     // 111
    {"status.line.on", 0, "", act_status_line_on},            // 112
    {"status.line.off", 0, "", act_status_line_off},          // 113
    {"set.string", 2, "sm", act_set_string},                  // 114
    {"get.string", 5, "smnnn", act_get_string},               // 115
    {"word.to.string", 2, "sn", act_word_to_string},          // 116
    {"parse", 1, "s", act_parse},                             // 117
    {"get.num", 2, "mv", act_get_num},                        // 118
    {"prevent.input", 0, "", act_prevent_input},              // 119
    {"accept.input", 0, "", act_accept_input},                // 120
    {"set.key", 3, "nnc", act_set_key},                       // 121
    {"add.to.pic", 7, "nnnnnnn", act_add_to_pic},             // 122
    {"add.to.pic.v", 7, "vvvvvvv", act_add_to_pic_v},         // 123
    {"status", 0, "", act_status},                            // 124
    {"save.game", 0, "", act_save_game},                      // 125
    {"restore.game", 0, "", act_restore_game},                // 126
    {"init.disk", 0, "", act_init_disk},                      // 127
    {"restart.game", 0, "", act_restart_game},                // 128
    {"show.obj", 1, "n", act_show_obj},                       // 129
    {"random", 3, "nnv", act_random},                         // 130
    {"program.control", 0, "", act_program_control},          // 131
    {"player.control", 0, "", act_player_control},            // 132
    {"obj.status.v", 1, "v", act_obj_status_v},               // 133
    {"quit", 1, "n", act_quit},                               // 134
    {"show.mem", 0, "", act_show_mem},                        // 135
    {"pause", 0, "", act_pause},                              // 136
    {"echo.line", 0, "", act_echo_line},                      // 137
    {"cancel.line", 0, "", act_cancel_line},                  // 138
    {"init.joy", 0, "", act_init_joy},                        // 139
    {"toggle.monitor", 0, "", act_toggle_monitor},            // 140
    {"version", 0, "", act_version},                          // 141
    {"script.size", 1, "n", act_script_size},                 // 142
    {"set.game.id", 1, "m", act_set_game_id},                 // 143
    {"log", 1, "m", act_log},                                 // 144
    {"set.scan.start", 0, "", act_set_scan_start},            // 145
    {"reset.scan.start", 0, "", act_reset_scan_start},        // 146
    {"reposition.to", 3, "onn", act_reposition_to},           // 147
    {"reposition.to.v", 3, "ovv", act_reposition_to_v},       // 148
    {"trace.on", 0, "", act_trace_on},                        // 149
    {"trace.info", 3, "nnn", act_trace_info},                 // 150
    {"print.at", 4, "mnnn", act_print_at},                    // 151
    {"print.at.v", 4, "vnnn", act_print_at_v},                // 152
    {"discard.view.v", 1, "v", act_discard_view_v},           // 153
    {"clear.text.rect", 5, "nnnnn", act_clear_text_rect},     // 154
    {"set.upper.left", 2, "nn", act_set_upper_left},          // 155
    {"set.menu", 1, "m", act_set_menu},                       // 156
    {"set.menu.item", 2, "mc", act_set_menu_item},            // 157
    {"submit.menu", 0, "", act_submit_menu},                  // 158
    {"enable.item", 1, "c", act_enable_item},                 // 159
    {"disable.item", 1, "c", act_disable_item},               // 160
    {"menu.input", 0, "", act_menu_input},                    // 161
    {"show.obj.v", 1, "v", act_show_obj_v},                   // 162
    {"open.dialogue", 0, "", act_open_dialogue},              // 163
    {"close.dialogue", 0, "", act_close_dialogue},            // 164
    {"mul.n", 2, "vn", act_mul_n},                            // 165
    {"mul.v", 2, "vv", act_mul_v},                            // 166
    {"div.n", 2, "vn", act_div_n},                            // 167
    {"div.v", 2, "vv", act_div_v},                            // 168
    {"close.window", 0, "", act_close_window},                // 169
    {"set.simple", 1, "n", act_set_simple},                   // 170
    {"push.script", 0, "", act_push_script},                  // 171
    {"pop.script", 0, "", act_pop_script},                    // 172
    {"hold.key", 0, "", act_hold_key},                        // 173
    {"set.pri.base", 1, "n", act_set_pri_base},               // 174
    {"discard.sound", 1, "n", act_discard_sound},             // 175
    {"hide.mouse", 0, "", act_hide_mouse},                    // 176
    {"allow.menu", 1, "n", act_allow_menu},                   // 177
    {"show.mouse", 0, "", act_show_mouse},                    // 178
    {"fence.mouse", 4, "nnnn", act_fence_mouse},              // 179
    {"mouse.posn", 2, "vv", act_mouse_posn, traced_plain(1) | traced_plain(2)},  // 180
    {"release.key", 0, "", act_release_key},                  // 181
    {"adj.ego.move.to.xy", 0, "", act_adj_ego_move_to_xy},    // 182
}};

// Only code 0 goes without a handler.
template <typename Row, size_t N>
consteval bool handlers_complete(const std::array<Row, N>& table) {
    // Code 0 must be the row without a handler; giving it one stops the build as well.
    if (table[0].handled) return false;
    // Starts at 1 because code 0 was dealt with above. A NO_HANDLER in any later row is caught
    // here.
    for (size_t code = 1; code < N; ++code)
        if (!table[code].handled) return false;
    return true;
}

// The row type has no default constructor, so a table with too few rows does not compile either.
// The order of the rows is not checked: a row's position is its code, and the number in the
// comment beside it has no effect.
static_assert(handlers_complete(TEST_TABLE), "every test from code 1 needs its handler");
static_assert(handlers_complete(STORED_ACTION_TABLE), "every action from code 1 needs its handler");

// Argument counts that differ in particular interpreter versions.
struct version_change {
    // Compared for equality only. A version between two listed ones gets no change; it does not
    // inherit those of the nearest lower one.
    int version;
    // An action code, used as an index into the live table without a range check, so it must lie
    // in 0..ACTION_COUNT - 1.
    int code;
    // Replaces the row's count alone. The kinds and the variable mask stay as stored, so after a
    // change the count and the number of letters may differ: print.at with 3 arguments still has
    // the kinds "mnnn".
    uint16_t arg_count;
};

constexpr version_change VERSION_CHANGES[] = {
    {0x2089, 134, 0},  // quit
    {0x2089, 151, 3},  // print.at
    {0x2089, 152, 3},  // print.at.v
    {0x2272, 151, 3},  // print.at
    {0x2272, 152, 3},  // print.at.v
    {0x3086, 173, 1},  // hold.key
    {0x3149, 173, 0},  // hold.key
};

// What a code outside its table reads as: no name, no arguments.
constexpr agi_command NO_COMMAND = {"", 0, "", 0};

// The live action table: the stored one with the version changes applied,
// copied into the context when first used there.
std::vector<agi_command>& action_table() {
    // The table belongs to the context, so a version change affects only the context that ctx()
    // returns at that moment.
    std::vector<agi_command>& table = ctx().logic.action_table;
    // Emptiness is the sign that the table has not been filled yet. The assignment keeps only the
    // agi_command part of each row and drops the handler and its flag, which is why handlers are
    // looked up in the stored table.
    if (table.empty()) table.assign(STORED_ACTION_TABLE.begin(), STORED_ACTION_TABLE.end());
    return table;
}

}  // namespace

// Never fails: a negative or too large code gives the empty row, just as code 0 has an empty name
// and no arguments. The reference is to constant data, so it may be kept.
const agi_command& test_command(int code) {
    return code >= 0 && code < TEST_COUNT ? TEST_TABLE[code] : NO_COMMAND;
}

// The row comes from the live table, so its count is the one for the adjusted version. The first
// call in a context also fills that table. Do not keep the reference across reset_command_table,
// which destroys the rows it points into.
const agi_command& action_command(int code) {
    return code >= 0 && code < ACTION_COUNT ? action_table()[size_t(code)] : NO_COMMAND;
}

const agi_command& special_command(int code) {
    // The range test comes first because the subtraction is used directly as the index: 0xFE -
    // 0xFC = 2 gives ELSE.
    return code >= CODE_OR && code <= CODE_IF ? CONTROL_TABLE[code - CODE_OR] : NO_COMMAND;
}

// Here i counts from 0, unlike in argument_bit. For move.obj, "onnnf", i = 4 gives the flag letter
// and i = 5 falls back to number.
arg_kind argument_kind(const agi_command& row, int i) {
    // The fallback also serves rows whose count was raised for a version: hold.key with 1 argument
    // has no letters, so its argument reads as a number. The opposite case is not cut off, as quit
    // with a count of 0 still reports its letter, so callers must limit i by arg_count.
    return i >= 0 && size_t(i) < std::strlen(row.kinds) ? arg_kind(row.kinds[i]) : arg_kind::number;
}

// Null means either a code outside the table or code 0, so the result must be tested before it is
// called.
test_handler test_handler_for(int code) {
    return code >= 0 && code < TEST_COUNT ? TEST_TABLE[code].handler : nullptr;
}

// Reads the stored table because the live rows carry no handler. A version change therefore never
// alters which handler runs, and the context is not touched. Code 0, return, gives null like a
// code out of range.
action_handler action_handler_for(int code) {
    return code >= 0 && code < ACTION_COUNT ? STORED_ACTION_TABLE[size_t(code)].handler : nullptr;
}

// Failure is -1 and not 0, since 0 is the valid code of return. The match is exact, including
// case, and name must not be null. Searching the stored table is enough because version changes
// leave names alone.
int find_action(const char* name) {
    for (int code = 0; code < ACTION_COUNT; ++code)
        if (std::strcmp(STORED_ACTION_TABLE[size_t(code)].name, name) == 0) return code;
    return -1;
}

// Failure is 0 here, which no test uses, so callers must not check for -1 as they do with
// find_action.
int find_test(const char* name) {
    // Row 0 has an empty name and is skipped, as it is no test; an empty name therefore ends as
    // not found.
    for (int code = 1; code < TEST_COUNT; ++code)
        if (std::strcmp(test_command(code).name, name) == 0) return code;
    return 0;
}

// Changes add to whatever the live table already holds, and nothing is put back first. Adjusting
// for 0x2089 and then for 0x2272 would leave quit with the 0 arguments of the former, so call
// reset_command_table before switching versions. A version not in the list changes nothing.
void adjust_commands_for_version(int version) {
    for (const version_change& change : VERSION_CHANGES)
        if (change.version == version) action_table()[size_t(change.code)].arg_count = change.arg_count;
}

// Only empties the table; the stored counts return at the next use through action_table. Any
// version adjustment is lost with it and has to be made again afterwards.
void reset_command_table() { ctx().logic.action_table.clear(); }

}  // namespace korvel
