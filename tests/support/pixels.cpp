/*
 * Loads a PNG for tests as RGB triples; an unreadable file and an undecodable one both give an
 * empty 0 x 0 image.
 */
#include "support/pixels.h"

#include "core/file_read.h"
#include "graphics/png_reader.h"

namespace korvel::test {

rgb_image read_png(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string problem;
    if (read_file(path, bytes, problem) != 0) return {};
    std::optional<rgb_picture> picture = decode_png(bytes);
    if (!picture) return {};
    return {picture->width, picture->height, std::move(picture->rgb)};
}

}  // namespace korvel::test
