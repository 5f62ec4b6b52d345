// Loaded view resources: loops of cels, each stored cel expanded once at
// load time into a plain bitmap of colour indices (and once more flipped
// when a mirror loop shows it), and the operations that give an animated
// object its view, loop and cel.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "resources/resource_loader.h"

namespace korvel {

struct anim_object;

struct view_cel {
    uint8_t cel_height = 0;
    uint8_t cel_width = 0;
    uint8_t transparent_colour = 0;
    uint8_t mirror_loop = 0;  // the loop that owns the unflipped cel
    uint8_t mirrored = 0;     // 1: the other loops show the cel flipped
    // cel_width x cel_height, top row first, in the view's pixel_store;
    // every cel of the view stored at the same offset and shown the same
    // way round has the same pixels.
    std::span<const uint8_t> pixels;
};

struct view_loop {
    int cel_count = 0;
    std::span<view_cel> cels;  // in the view's cel_store
};

// Loops and cels point into the record's own stores, so it may be moved
// but not copied.
struct agi_view {
    agi_view() = default;
    agi_view(agi_view&&) = default;
    agi_view& operator=(agi_view&&) = default;
    agi_view(const agi_view&) = delete;
    agi_view& operator=(const agi_view&) = delete;

    int loop_count = 0;
    std::vector<view_loop> loops;
    std::string description;  // empty when the view has none
    resource_buffer resource;
    std::vector<view_cel> cel_store;    // the cels of every loop, loop after loop
    std::vector<uint8_t> pixel_store;   // the expanded bitmaps the cels show
};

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
void start_update(anim_object& object);
void stop_update(anim_object& object);

}  // namespace korvel
