#include "graphics/render_tool.h"

#include <cstdio>

#include "driver/status.h"

namespace korvel {

// The picture decoder is not here yet.
int run_render_tool() {
    std::fputs("korvel: --render-picture is not available yet\n", stderr);
    return STATUS_RESOURCE;
}

}  // namespace korvel
