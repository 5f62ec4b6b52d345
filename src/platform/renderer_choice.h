// Which way the desktop window draws: --renderer and Renderer= in the
// settings.
#pragma once

#include <cctype>
#include <optional>
#include <string>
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

// Whether a GL renderer's name (GL_RENDERER) is one of Mesa's rasterisers
// that draw with the processor: they are slower than the software path and
// load far more memory, so auto does not take them for a graphics card.
inline bool software_rasteriser(std::string_view gl_renderer) {
    std::string lower(gl_renderer);
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* rasteriser : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (lower.find(rasteriser) != std::string::npos) return true;
    return false;
}

}  // namespace korvel
