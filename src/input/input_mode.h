// Who has the input: the input line, a string entry, the menu or nobody
// (state.input_mode). A get.string entry or the menu takes it for a while
// and gives it back to whoever had it before.
#pragma once

namespace korvel {

// Gives the input to mode, remembering who had it.
void set_input_mode(int mode);
// Gives it back to the mode remembered by the last set_input_mode.
void restore_input_mode();

}  // namespace korvel
