#include "support/pixels.h"

#include <png.h>

#include <cstring>
#include <utility>

namespace korvel::test {

rgb_image read_png(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    return {int(image.width), int(image.height), std::move(rgb)};
}

}  // namespace korvel::test
