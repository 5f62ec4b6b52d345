// Loaded picture resources. The decoder comes with the picture work.
#pragma once

#include "resources/resource_loader.h"

namespace korvel {

struct agi_picture {
    resource_buffer data;
};

void unload_picture(int n);

}  // namespace korvel
