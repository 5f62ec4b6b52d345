#include "graphics/png_reader.h"

#include <climits>
#include <memory>

// The PNG reader of stb_image, compiled here alone; files are read through
// Korvel's own reader, so it needs no file functions of its own. Its few
// file-level settings and its last failure's reason are per process, the
// library's own, and Korvel sets none of them.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace korvel {

std::optional<rgb_picture> decode_png(const std::vector<uint8_t>& bytes) {
    if (bytes.empty() || bytes.size() > size_t(INT_MAX)) return std::nullopt;
    int width = 0, height = 0, channels = 0;
    const std::unique_ptr<stbi_uc, void (*)(void*)> rgb(
        stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 3), stbi_image_free);
    if (!rgb) return std::nullopt;
    return rgb_picture{width, height, std::vector<uint8_t>(rgb.get(), rgb.get() + size_t(width) * size_t(height) * 3)};
}

}  // namespace korvel
