#include "graphics/png_writer.h"

#include <string>

#include "core/atomic_file.h"
#include "core/failure.h"
#include "core/log.h"
#include "graphics/screen.h"

// stb_image_write is a single header that carries its own implementation;
// it is compiled here alone, without its file functions (the file is written
// by the atomic writer) and without its own warnings.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace korvel {

namespace {

constexpr int RGB = 3;

void append_bytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

}  // namespace

bool encode_png(int width, int height, std::span<const uint8_t> pixels, std::string& bytes) {
    bytes.clear();
    if (width < 1 || height < 1 || pixels.size() != size_t(width) * size_t(height)) return false;
    // Indices 32..255 repeat the 32 colours as the display does, so a stray
    // index still has a colour.
    std::string rgb(pixels.size() * RGB, '\0');
    for (size_t i = 0; i < pixels.size(); ++i) {
        const rgb8 colour = to_rgb8(palette[size_t(pixels[i] % 32)]);
        rgb[RGB * i] = char(colour.r);
        rgb[RGB * i + 1] = char(colour.g);
        rgb[RGB * i + 2] = char(colour.b);
    }
    return stbi_write_png_to_func(append_bytes, &bytes, width, height, RGB, rgb.data(), width * RGB) != 0;
}

bool write_png(const std::string& path, int width, int height, std::span<const uint8_t> pixels) {
    if (width < 1 || height < 1 || pixels.size() != size_t(width) * size_t(height)) {
        console_print("png: %s: %dx%d image with %zu pixels\n", path.c_str(), width, height,
                      pixels.size());
        note_failure(path + ": cannot be written: not a whole image");
        return false;
    }
    // Encoded in memory first, so the file is only ever written whole.
    std::string bytes;
    std::string error;
    if (!encode_png(width, height, pixels, bytes))
        error = path + ": cannot be written: the image cannot be encoded";
    else if (write_file_atomically(path, bytes, {}, error))
        return true;
    console_print("png: %s\n", error.c_str());
    note_failure(error);
    return false;
}

}  // namespace korvel
