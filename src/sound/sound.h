// Sound resources and their playback, as the game and the display drivers
// see them: the loaded sound records, starting and stopping a sound, and
// the start-up and servicing of the sound output.
#pragma once

#include <cstdint>
#include <vector>

#include "resources/resource_loader.h"

namespace korvel {

// sound_flags bits
constexpr uint8_t SOUND_PLAYING = 0x01;

struct agi_sound {
    resource_buffer data;          // as loaded; empty when not loaded
    uint8_t sound_flags = 0;       // SOUND_PLAYING: this is the sound playing
    uint16_t kind = 0;             // first 16-bit value, stored when it starts
    std::vector<int16_t> samples;  // a sampled sound's samples, made by prepare_sound
};

// Closes the output and returns the driver's close status; the WAV capture
// completes its file here (STATUS_FILE when it cannot).
int close_sound();
// Called by the display drivers inside wait_tick and key_ready: lets the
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

// Closes the output and forgets every sound setting.
void reset_sound_state();

}  // namespace korvel
