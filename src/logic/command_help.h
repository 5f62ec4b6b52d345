// A one-line description of every test and action, in code order beside
// the command table: korvel-make's reference and the console's help print
// them.
#pragma once

#include <string>

#include "core/logic_record.h"

namespace korvel {

// The line of test code 1..18, of action code 0..182; "" outside the tables.
const char* test_description(int code);
const char* action_description(int code);

// The row's arguments as they are written: "vN mN/\"TEXT\"", N for a number.
std::string argument_forms(const agi_command& row);
// The reference's line of a test or an action, newline included:
// "action  24  load.pic             vN                     loads the ...".
std::string reference_line(bool test, int code);

}  // namespace korvel
