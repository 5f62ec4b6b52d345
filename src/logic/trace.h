// The debugger's instruction trace: one decoded line per instruction. With
// the game's korvel.map (source_map.h) the arguments carry the sources'
// names, and a line naming FILE:LINE comes first whenever the source line
// changes.
#pragma once

#include <cstdint>
#include <string>

namespace korvel {

enum trace_mode : int {
    TRACE_ACTION = 1,  // codes below 0xFC are actions (the executor)
    TRACE_TEST = 2,    // codes below 0xFC are tests (the condition evaluator)
};

// Prints the instruction at ip of logic n, or, when text is given, only the
// text indented by nine blanks.
void trace_instruction(int n, int mode, const char* text);

// The instruction at offset of logic n as the trace shows it, without the
// opcode dump and the newline: "003:0012 assignn v30[5],5".
std::string instruction_text(int n, int32_t offset, int mode);

}  // namespace korvel
