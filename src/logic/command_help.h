// A one-line description of every test and action, in code order beside
// the command table: korvel-make's reference and the console's help print
// them.
#pragma once

namespace korvel {

// The line of test code 1..18, of action code 0..182; "" outside the tables.
const char* test_description(int code);
const char* action_description(int code);

}  // namespace korvel
