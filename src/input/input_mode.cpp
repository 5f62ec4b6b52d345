/*
 * Only one earlier mode is remembered, so a second set_input_mode before restore_input_mode
 * replaces the first one saved.
 */
#include "input/input_mode.h"

#include "core/game_state.h"

namespace korvel {

namespace {
int saved_input_mode = -1;
}

void set_input_mode(int mode) {
    saved_input_mode = state.input_mode;
    state.input_mode = mode;
}

void restore_input_mode() { state.input_mode = saved_input_mode; }

void reset_input_mode_state() { saved_input_mode = -1; }

}  // namespace korvel
