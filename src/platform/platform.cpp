#include "platform/platform.h"

#include <algorithm>
#include <memory>

#include "core/options.h"
#include "core/platform_driver.h"
#include "core/status.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/script.h"
#include "platform/headless/wav_capture.h"
#include "platform/renderer_choice.h"
#ifdef _WIN32
#include "platform/win32/waveout_audio.h"
#include "platform/win32/win32_display.h"
#elif defined(__EMSCRIPTEN__)
#include "platform/web/web_audio.h"
#include "platform/web/web_display.h"
#else
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_display.h"
#endif
#include "sound/sound_driver.h"

namespace korvel {

namespace {

// The desktop's window and sound: Win32 on Windows, the page's canvas and
// Web Audio in the browser, SDL elsewhere.
#ifdef _WIN32
using window_display = win32_display;
using device_audio = waveout_audio_driver;
#elif defined(__EMSCRIPTEN__)
using device_audio = web_audio_driver;
#else
using window_display = sdl_display;
using device_audio = sdl_audio_driver;
#endif

// The output this run asked for; none with --no-sound, or on a headless
// run without --wav.
std::unique_ptr<sound_driver> requested_sound_driver() {
    if (launch.no_sound) return nullptr;
    if (!launch.headless) return std::make_unique<device_audio>();
    if (launch.wav_file.empty()) return nullptr;
    return std::make_unique<wav_capture_driver>(launch.wav_file, launch.wav_volume);
}

}  // namespace

int init_platform() {
    if (!launch.headless) {
#ifdef _WIN32
        // The Win32 window draws with GDI; --renderer chooses among SDL's ways.
        auto display = std::make_unique<window_display>(std::max(1, launch.scale), launch.fullscreen);
        display->remember_place({launch.scale, launch.scale_given, launch.fullscreen});
        install_platform_driver(std::move(display));
#elif defined(__EMSCRIPTEN__)
        // The page sizes the canvas itself.
        install_platform_driver(std::make_unique<web_display>());
#else
        const renderer_choice renderer = renderer_from_name(launch.renderer).value_or(renderer_choice::automatic);
        auto display = std::make_unique<window_display>(std::max(1, launch.scale), launch.fullscreen, renderer);
        display->remember_place({launch.scale, launch.scale_given, launch.fullscreen});
        install_platform_driver(std::move(display));
#endif
        return STATUS_OK;
    }
    std::vector<script_command> commands;
    const int status = load_script(commands);
    if (status != STATUS_OK) return status;
    const bool script_given = !launch.script_file.empty() || !launch.inline_keys.empty();
    install_platform_driver(std::make_unique<headless_display>(std::move(commands), script_given, script_stream()));
    return STATUS_OK;
}

// Each driver releases what it holds in close_display; there is nothing
// left for the platform layer to free.
void close_platform() {}

void install_offscreen_display() {
    install_platform_driver(std::make_unique<headless_display>(std::vector<script_command>{}, false));
}

int init_sound() { return init_sound_with(requested_sound_driver()); }

}  // namespace korvel
