// Loaded view resources: decoding a view into its loops of expanded cels,
// releasing it, and the operations that give an animated object its view,
// loop and cel.
#pragma once

#include "core/resource_records.h"

namespace korvel {

struct anim_object;

// Decodes the loaded resource of view n into its record: STATUS_OK,
// STATUS_NO_LOOPS or STATUS_NO_MEMORY. Offsets that point outside the
// resource give empty loops or cels, with a console line. A view that
// would expand past its memory budget is refused with STATUS_RESOURCE and
// a console line; like a view without loops it then counts as not loaded.
int decode_view(int n);
// Releases a loaded view. Objects that show it lose their loop and cel
// (they draw nothing) rather than keep pointers into the freed record; it
// takes a step per object, however many cels the view has.
void unload_view(int n);

// The record of view n when it is loaded and has loops, else null.
agi_view* loaded_view(int n);

// A script asking for a view that is not loaded, or a loop or cel the view
// lacks, leaves the object as it was, with a console line.
void set_view(anim_object& object, int n);
void set_loop(anim_object& object, int n);
void set_cel(anim_object& object, int n);

}  // namespace korvel
