// The resources of the running game by type and number, through the loader
// of its file layout. The driver chooses the loader when it detects the
// game; every command, decoder and the executor load through these. The
// loaders read bytes; what the bytes become is the business of the
// subsystems above, whose decoders the program's top fills in.
#pragma once

#include "resources/resource_loader.h"

namespace korvel {

// The loader of the detected game, or null before one was detected.
resource_loader* current_loader();
void set_current_loader(resource_loader* loader);

// What becomes of a resource of one type once its bytes are in its record
// (a logic's texts deciphered, a view's cels expanded, a sound prepared), and
// what frees the record again. Per process: set once at start-up; a step
// left empty does nothing.
struct resource_decoder {
    int (*decode)(int number) = nullptr;  // a status
    void (*unload)(int number) = nullptr;
};
void set_resource_decoder(int type, const resource_decoder& decoder);
// The decoder's status for the resource just read; STATUS_OK without one.
int decode_loaded(int type, int number);
// Frees the record of the resource; STATUS_RESOURCE for an unknown type.
int unload_decoded(int type, int number);

// The loader's status; STATUS_RESOURCE without a loader.
int load_resource(int type, int number);
// The loader's status; STATUS_OK without a loader.
int unload_resource(int type, int number);

}  // namespace korvel
