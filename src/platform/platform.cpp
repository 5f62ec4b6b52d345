#include "platform/platform.h"

#include <algorithm>
#include <memory>

#include "core/options.h"
#include "core/status.h"
#include "graphics/gfx_driver.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/script.h"
#include "platform/headless/wav_capture.h"
#include "platform/renderer_choice.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_display.h"
#include "sound/sound_driver.h"

namespace korvel {

namespace {

// The output this run asked for; none with --no-sound, or on a headless
// run without --wav.
std::unique_ptr<sound_driver> requested_sound_driver() {
    if (launch.no_sound) return nullptr;
    if (!launch.headless) return std::make_unique<sdl_audio_driver>();
    if (launch.wav_file.empty()) return nullptr;
    return std::make_unique<wav_capture_driver>(launch.wav_file);
}

}  // namespace

int init_platform() {
    if (!launch.headless) {
        const renderer_choice renderer = renderer_from_name(launch.renderer).value_or(renderer_choice::automatic);
        install_gfx_driver(std::make_unique<sdl_display>(std::max(1, launch.scale), launch.fullscreen, renderer));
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

void install_offscreen_display() {
    install_gfx_driver(std::make_unique<headless_display>(std::vector<script_command>{}, false));
}

int init_sound() { return init_sound_with(requested_sound_driver()); }

}  // namespace korvel
