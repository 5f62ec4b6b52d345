// Which way the desktop window draws: --renderer and Renderer= in the
// settings.
#pragma once

#include <optional>
#include <string_view>

namespace korvel {

enum class renderer_choice {
    automatic,    // the graphics card's renderer when there is a real one, else software
    software,     // the frame is scaled by the processor into the window
    accelerated,  // SDL's accelerated renderer, whatever drives it
};

// "auto", "software" or "accelerated"; nothing for any other name.
constexpr std::optional<renderer_choice> renderer_from_name(std::string_view name) {
    if (name == "auto") return renderer_choice::automatic;
    if (name == "software") return renderer_choice::software;
    if (name == "accelerated") return renderer_choice::accelerated;
    return std::nullopt;
}

}  // namespace korvel
