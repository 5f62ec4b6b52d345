// The expect commands of headless scripts: what the game is found to be
// against what the script says it should be.
#pragma once

#include <cstdint>
#include <string>

#include "platform/headless/script.h"

namespace korvel {

// Checks one expect command against the running game. An expect message
// passes when a message window opened since the previous expect message
// (or since the run began), or the one open now, shows the text; line
// breaks and runs of blanks count as one blank on both sides.
class expectations {
public:
    // "" when the game is as expected, else the failure's line:
    // "SOURCE:LINE: expected room 99, found room 1".
    std::string failure(const script_command& expectation);
    // What the expect asks for, as its failure says it: "room 99".
    static std::string wanted(const script_command& expectation);

private:
    int64_t messages_checked = 0;  // messages ever opened, at the last expect message
};

}  // namespace korvel
