// The resources of the running game by type and number, through the loader
// of its file layout. The driver chooses the loader when it detects the
// game; every command, decoder and the executor load through these.
#pragma once

#include "resources/resource_loader.h"

namespace korvel {

// The loader of the detected game, or null before one was detected.
resource_loader* current_loader();
void set_current_loader(resource_loader* loader);

// The loader's status; STATUS_RESOURCE without a loader.
int load_resource(int type, int number);
// The loader's status; STATUS_OK without a loader.
int unload_resource(int type, int number);

}  // namespace korvel
