// The debugger's instruction trace: one decoded line per instruction.
#pragma once

namespace korvel {

enum trace_mode : int {
    TRACE_ACTION = 1,  // codes below 0xFC are actions (the executor)
    TRACE_TEST = 2,    // codes below 0xFC are tests (the condition evaluator)
};

// Prints the instruction at ip of logic n, or, when text is given, only the
// text indented by nine blanks.
void trace_instruction(int n, int mode, const char* text);

}  // namespace korvel
