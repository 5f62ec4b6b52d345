// Korvel's own keys (input/keys.h), taken by the display drivers before a
// key reaches the queue, so the game never sees them: Ctrl+N mutes and
// unmutes the sound device, and Ctrl+F, while it is held, lets the ticks
// pass FAST_FORWARD_SPEED times as fast with the device silent. Only the
// pace of the ticks changes: each tick does what it would have done, so
// the game's state after N ticks is the one it would have had. The third,
// Ctrl+O, opens the settings screen: it passes the drivers as a key and is
// taken in the wait that reads it (input/wait.h, platform/player_settings.h).
#pragma once

#include <cstdint>

namespace korvel {

constexpr int FAST_FORWARD_SPEED = 8;

// True when the key was Korvel's own and has done its work: the mute key
// toggles; a fast-forward key that arrives as a keystroke (a headless
// script's "key Ctrl+F") is spent, since only holding it hurries.
bool take_own_key(int code);

// Fast-forward held or let go; a console line says which.
void hold_fast_forward(bool held);
bool fast_forward_held();

// The real time a tick lasts now, in microseconds: 55 ms, or an eighth of it.
int64_t tick_length_us();

}  // namespace korvel
