/*
 * Shrinks the game screen to a small picture of palette indices, stores it as a PNG and reads such
 * a file back. Capturing copies from the global frame buffer; writing encodes in memory before the
 * file is touched. Reading decodes to RGB and matches each pixel against the global palette, so
 * both directions share one pixel form. A failed write explains itself in a message, a failed read
 * just yields no picture.
 */
#include "savegame/thumbnail.h"

#include <climits>

#include "core/atomic_file.h"
#include "core/file_read.h"
#include "core/file_system.h"
#include "core/status.h"
#include "graphics/png_writer.h"
#include "graphics/screen.h"

// stb_image, for our own thumbnails only: PNG alone, from memory, without
// its own warnings.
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

namespace {

constexpr int RGB = 3;
constexpr int GAME_COLOURS = 16;
constexpr unsigned THUMBNAIL_MODE = 0644;

uint8_t nearest_colour(const uint8_t* rgb) {
    int best = 0;
    int best_distance = INT_MAX;
    for (int i = 0; i < GAME_COLOURS; ++i) {
        const rgb8 c = to_rgb8(palette[size_t(i)]);
        const int dr = rgb[0] - c.r, dg = rgb[1] - c.g, db = rgb[2] - c.b;
        const int distance = dr * dr + dg * dg + db * db;
        // Strictly less, so of two equally near colours the lower index wins; an exact match has
        // distance 0 and cannot be displaced.
        if (distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return uint8_t(best);
}

}  // namespace

thumbnail_pixels capture_thumbnail() {
    thumbnail_pixels pixels(size_t(THUMBNAIL_WIDTH * THUMBNAIL_HEIGHT));
    // Takes the top left pixel of each 2 x 2 block: thumbnail pixel (3, 1) is frame_buffer[2 *
    // FRAME_WIDTH + 6]. The values are colour indices, so averaging a block would give unrelated
    // colours.
    for (int y = 0; y < THUMBNAIL_HEIGHT; ++y)
        for (int x = 0; x < THUMBNAIL_WIDTH; ++x)
            pixels[size_t(y * THUMBNAIL_WIDTH + x)] = frame_buffer[size_t(2 * y * FRAME_WIDTH + 2 * x)];
    return pixels;
}

bool write_thumbnail(const std::string& path, const thumbnail_pixels& pixels, std::string& error) {
    std::string bytes;
    if (!encode_png(THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT, pixels, bytes)) {
        error = path + ": cannot be written: the picture cannot be encoded";
        return false;
    }
    return write_file_atomically(path, bytes, {THUMBNAIL_MODE, true}, error);
}

std::optional<thumbnail_pixels> read_thumbnail(const std::string& path) {
    if (file_status(path).kind != file_kind::regular) return std::nullopt;  // a pipe would never end
    std::vector<uint8_t> bytes;
    std::string problem;
    if (read_file(path, bytes, problem, MAX_THUMBNAIL_FILE) != STATUS_OK || bytes.empty()) return std::nullopt;
    int width = 0, height = 0, channels = 0;
    // The last argument makes stb_image deliver three bytes a pixel whatever the PNG holds, which
    // the RGB * i stride below relies on.
    stbi_uc* rgb = stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, RGB);
    if (rgb == nullptr) return std::nullopt;
    std::optional<thumbnail_pixels> pixels;
    // A picture of another size leaves the optional empty, but still reaches the free below.
    if (width == THUMBNAIL_WIDTH && height == THUMBNAIL_HEIGHT) {
        pixels.emplace(size_t(width * height));
        for (size_t i = 0; i < pixels->size(); ++i) (*pixels)[i] = nearest_colour(rgb + RGB * i);
    }
    stbi_image_free(rgb);
    return pixels;
}

}  // namespace korvel
