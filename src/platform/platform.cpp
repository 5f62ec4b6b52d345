#include "platform/platform.h"

#include <algorithm>
#include <memory>

#include "core/options.h"
#include "core/status.h"
#include "graphics/gfx_driver.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/script.h"
#include "platform/sdl/sdl_display.h"

namespace korvel {

int init_platform() {
    if (!launch.headless) {
        install_gfx_driver(std::make_unique<sdl_display>(std::max(1, launch.scale), launch.fullscreen));
        return STATUS_OK;
    }
    std::vector<script_command> commands;
    const int status = load_script(commands);
    if (status != STATUS_OK) return status;
    const bool script_given = !launch.script_file.empty() || !launch.inline_keys.empty();
    install_gfx_driver(std::make_unique<headless_display>(std::move(commands), script_given));
    return STATUS_OK;
}

// Each driver releases what it holds in close_display; there is nothing
// left for the platform layer to free.
void close_platform() {}

}  // namespace korvel
