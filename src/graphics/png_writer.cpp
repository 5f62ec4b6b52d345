#include "graphics/png_writer.h"

#include <png.h>

#include <array>
#include <cstring>

#include "console/console.h"
#include "core/atomic_file.h"
#include "core/failure.h"
#include "graphics/screen.h"

namespace korvel {

namespace {

constexpr int COLOURMAP_SIZE = 256;

// Every byte value gets a colour, so a stray index can never make the file
// invalid; indices 32..255 repeat the 32 colours as the display does.
std::array<png_byte, COLOURMAP_SIZE * 3> build_colourmap() {
    std::array<png_byte, COLOURMAP_SIZE * 3> map{};
    for (int i = 0; i < COLOURMAP_SIZE; ++i) {
        const palette_entry& colour = palette[size_t(i % 32)];
        map[size_t(3 * i)] = png_byte(colour.r * 4);
        map[size_t(3 * i + 1)] = png_byte(colour.g * 4);
        map[size_t(3 * i + 2)] = png_byte(colour.b * 4);
    }
    return map;
}

}  // namespace

bool write_png(const std::string& path, int width, int height, std::span<const uint8_t> pixels) {
    if (width < 1 || height < 1 || pixels.size() != size_t(width) * size_t(height)) {
        console_print("png: %s: %dx%d image with %zu pixels\n", path.c_str(), width, height,
                      pixels.size());
        note_failure(path + ": cannot be written: not a whole image");
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = COLOURMAP_SIZE;
    const auto colourmap = build_colourmap();
    // Encoded in memory first, so the file is only ever written whole.
    png_alloc_size_t size = 0;
    std::string bytes;
    bool encoded = png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), width, colourmap.data());
    if (encoded) {
        bytes.resize(size);
        encoded = png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), width, colourmap.data());
        bytes.resize(size);
    }
    std::string error = encoded ? "" : path + ": cannot be written: " + image.message;
    png_image_free(&image);
    if (encoded && write_file_atomically(path, bytes, {}, error)) return true;
    console_print("png: %s\n", error.c_str());
    note_failure(error);
    return false;
}

}  // namespace korvel
