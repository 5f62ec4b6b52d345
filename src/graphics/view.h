// Loaded view resources. Loops and cels come with the view decoder.
#pragma once

#include "resources/resource_loader.h"

namespace korvel {

struct view_loop;
struct view_cel;

struct agi_view {
    resource_buffer resource;
};

int decode_view(int n);
void unload_view(int n);

}  // namespace korvel
