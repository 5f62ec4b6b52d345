#include "input/input_mode.h"

#include "core/context.h"
#include "core/game_state.h"

namespace korvel {

void set_input_mode(int mode) {
    ctx().input.holder.saved_input_mode = state.input_mode;
    state.input_mode = mode;
}

void restore_input_mode() { state.input_mode = ctx().input.holder.saved_input_mode; }

}  // namespace korvel
