// Sound resources and playback. Synthesis and output come with the sound work.
#pragma once

#include "resources/resource_loader.h"

namespace korvel {

struct agi_sound {
    resource_buffer data;
};

void init_sound();
void close_sound();
void stop_sound();
int prepare_sound(int n);
void unload_sound(int n);

}  // namespace korvel
