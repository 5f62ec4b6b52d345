/*
 * Decodes a PNG with libpng's simplified API, which converts whatever pixel format the file stores
 * to 8-bit RGB; width and height are written only once the whole image has been read.
 */
#include "support/png_reader.h"

#include <png.h>

#include <cstring>

namespace korvel::test {

std::vector<uint8_t> read_rgb(const std::string& path, int& width, int& height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    width = int(image.width);
    height = int(image.height);
    return rgb;
}

}  // namespace korvel::test
