/*
 * Halves the frame into palette indices, stores them as a PNG and turns such a file back into
 * indices. The decoder hands back RGB, so reading matches each pixel to the current palette
 * instead of recovering the stored index. Capture and writing are separate steps, so pixels taken
 * earlier can be written after the screen has changed.
 */
#include "graphics/thumbnail.h"

#include <climits>

#include "core/atomic_file.h"
#include "core/file_read.h"
#include "core/file_system.h"
#include "core/status.h"
#include "graphics/png_reader.h"
#include "graphics/png_writer.h"
#include "graphics/screen.h"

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
        // Strictly less, so of two equally near entries the lower index wins; an exact match has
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
    // Pixel (159, 99) reads frame pixel (318, 198), at index 198 * 320 + 318 = 63678.
    for (int y = 0; y < THUMBNAIL_HEIGHT; ++y)
        for (int x = 0; x < THUMBNAIL_WIDTH; ++x)
            pixels[size_t(y * THUMBNAIL_WIDTH + x)] = frame_buffer()[size_t(2 * y * FRAME_WIDTH + 2 * x)];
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
    const std::optional<rgb_picture> picture = decode_png(bytes);
    // The loop below reads 3 bytes for each of 16000 pixels, so the size must match before it
    // runs.
    if (!picture || picture->width != THUMBNAIL_WIDTH || picture->height != THUMBNAIL_HEIGHT) return std::nullopt;
    thumbnail_pixels pixels(size_t(THUMBNAIL_WIDTH * THUMBNAIL_HEIGHT));
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = nearest_colour(picture->rgb.data() + RGB * i);
    return pixels;
}

}  // namespace korvel
