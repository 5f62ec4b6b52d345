// Sound resources and their playback, as the game and the platform drivers
// see them: preparing and releasing loaded sounds, starting and stopping a
// sound, and the start-up and servicing of the sound output.
#pragma once

#include <string_view>

#include "core/resource_records.h"

namespace korvel {

// The sound mode of a name: "korvel" (SOUND_MODE_KORVEL) or "pcjr"
// (SOUND_MODE_PCJR); -1 for any other.
int sound_mode_named(std::string_view name);

// Closes the output and returns the driver's close status; the WAV capture
// completes its file here (STATUS_FILE when it cannot).
int close_sound();
// Called by the platform drivers inside wait_tick and key_ready: lets the
// output render what it needs. virtual_ms is the game time the call has
// advanced on a virtual clock (the headless tick); real devices ignore it
// and measure what they have played.
void service_sound(int virtual_ms);

// Converts a sampled sound after the loader has read it; 0.
int prepare_sound(int n);
// Stops the sound if it plays, frees its data, clears its loaded bit.
void unload_sound(int n);
// Starts sound n; flag is set when it ends.
void start_sound(int n, int flag);
// Stops the playing sound without setting its flag.
void stop_sound();
// Whether a sound plays, its end flag still to be set.
bool sound_playing();

// The player's own level of the window's sound device, which the game
// never sees: the synthesis runs at full scale and only the device's copy
// is scaled (a WAV capture has its own volume, see wav_capture.h).
// The volume in percent, clamped to 0..100.
void set_device_volume(int percent);
int device_volume();
// The mute key: toggles, and says on the console what the device plays now.
void toggle_mute();
bool device_muted();
// Fast-forward held: the device plays nothing until it is released.
void set_device_hurried(bool hurried);
bool device_hurried();
// What the device plays of the mix, in percent: 0 while muted or hurried.
int device_level();

}  // namespace korvel
