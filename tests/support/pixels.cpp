#include "support/pixels.h"

#include <cstdlib>
#include <memory>
#include <utility>

#include "core/file_read.h"

// The PNG reader of stb_image, compiled here alone for the tests; files are
// read through Korvel's own reader, so it needs no file functions of its own.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace korvel::test {

rgb_image read_png(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string problem;
    if (read_file(path, bytes, problem) != 0 || bytes.empty()) return {};
    int width = 0, height = 0, channels = 0;
    const std::unique_ptr<stbi_uc, void (*)(void*)> rgb(
        stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 3), stbi_image_free);
    if (!rgb) return {};
    return {width, height, std::vector<uint8_t>(rgb.get(), rgb.get() + size_t(width) * size_t(height) * 3)};
}

}  // namespace korvel::test
