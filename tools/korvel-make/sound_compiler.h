// The sound compiler: the notes of up to four voices to a four-voice tone
// sound. Voices 0..2 are tones, voice 3 is the noise voice.
//
//   voice N                  the notes that follow belong to voice N (0..3)
//   volume A                 the attenuation of later notes: 0 loudest,
//                            15 silent (default 0)
//   c4 8  |  f#4 8  |  bb3 16 4     a note name and octave (C4 is middle C),
//                            its duration in ticks, and optionally its own
//                            attenuation
//   divisor D 8 [A]          a note given by the chip's divisor, 1..1023
//                            (the pitch is 111860 Hz / D; on voice 3 the
//                            noise setting)
//   rest 8                   silence for the ticks given
//
// Mistakes throw a compile_error.
#pragma once

#include <string>
#include <string_view>

#include "source_text.h"

namespace korvel::make {

constexpr int SOUND_VOICES = 4;
constexpr double SOUND_CLOCK = 111860.8;  // the tone chip's clock / 32, in Hz

bytes compile_sound(std::string_view source, const std::string& file = "sound");

// The divisor of a note such as "c4" or "f#3", or -1 when the name is not a
// note; 0 when it is a note outside what the chip can play.
int note_divisor(const std::string& name);

}  // namespace korvel::make
