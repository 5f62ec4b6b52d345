// The vocabulary of the logic bytecode: for every test and action its name,
// the number of argument bytes behind its code, what each argument is, and
// the function that carries it out.
#pragma once

#include <cstdint>

#include "core/logic_record.h"

namespace korvel {

// What an argument byte stands for, as one letter of a row's kinds (the
// letters game authors write the commands' arguments with).
enum class arg_kind : char {
    number = 'n',
    variable = 'v',    // a variable's number
    flag = 'f',        // a flag's number
    message = 'm',     // a message of the logic that runs the command
    object = 'o',      // an animated object
    item = 'i',        // an inventory item
    string = 's',      // a game string
    controller = 'c',  // a controller (set.key, menu items)
    word_list = 'w',   // said's words: a count byte, then that many 16-bit word numbers
};

using test_handler = int (*)(const uint8_t* args);
using action_handler = void (*)(const uint8_t* args);

constexpr int TEST_COUNT = 19;     // test codes 0..18
constexpr int ACTION_COUNT = 183;  // action codes 0..182
constexpr int MAX_ARGS = 12;       // the executor's argument block

constexpr uint8_t CODE_RETURN = 0x00;
constexpr uint8_t CODE_OR = 0xFC;
constexpr uint8_t CODE_NOT = 0xFD;
constexpr uint8_t CODE_ELSE = 0xFE;
constexpr uint8_t CODE_IF = 0xFF;
constexpr uint8_t TEST_SAID = 14;
constexpr uint8_t ACTION_NEW_ROOM = 18;
constexpr uint8_t ACTION_NEW_ROOM_V = 19;
constexpr uint8_t ACTION_DRAW_PIC = 25;
constexpr uint8_t ACTION_OVERLAY_PIC = 28;
constexpr uint8_t ACTION_DRAW = 35;
constexpr uint8_t ACTION_REPOSITION = 40;
constexpr uint8_t ACTION_REPOSITION_TO = 147;
constexpr uint8_t ACTION_REPOSITION_TO_V = 148;

// Rows by code; a code outside the table reads as a row with an empty name
// and no arguments.
const agi_command& test_command(int code);     // 0..18
const agi_command& action_command(int code);   // 0..182
const agi_command& special_command(int code);  // 0xFC..0xFF

// What argument i (from 0) of the row is. An argument an interpreter
// version adds beyond the stored ones is a number.
arg_kind argument_kind(const agi_command& row, int i);

// The handler of test code 1..18, of action code 1..182; null for code 0
// (no test, and return, which the executor handles itself) and for codes
// outside the tables.
test_handler test_handler_for(int code);
action_handler action_handler_for(int code);

// The action with that name (actions only, in code order), or -1.
int find_action(const char* name);
// The test with that name, 1..18, or 0.
int find_test(const char* name);

// Applies the argument-count changes of an emulated interpreter version
// (0xMNNN, e.g. 0x2089); versions without changes leave the table alone.
void adjust_commands_for_version(int version);
// Puts the table back as stored, as a fresh context has it.
void reset_command_table();

}  // namespace korvel
