// The action handler table.
#pragma once

#include <cstdint>

namespace korvel {

using action_handler = void (*)(const uint8_t* args);

// Handler of action code 0..182; null for 0 (return, which the executor
// handles itself) and for codes outside the table.
action_handler action_handler_for(int code);

}  // namespace korvel
