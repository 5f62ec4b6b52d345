/*
 * Writes small images of palette indices with write_png and reads them back, checking the colours
 * and the two ways a write is refused. A failure has two signs: false for the caller and a message
 * in the console history, which is where the tests look for the reason.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "console/console.h"
#include "graphics/png_writer.h"
#include "graphics/screen.h"
#include "support/fresh_start.h"
#include "support/pixels.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

class PngWriter : public testing::Test {
protected:
    void SetUp() override {
        start_fresh();
        // Red, green and blue differ within each entry, so swapped channels would show. Colour 1
        // is {62, 1, 17} and must read back as 248, 4, 68.
        for (int i = 0; i < 32; ++i) palette[size_t(i)] = {uint8_t(63 - i), uint8_t(i), uint8_t(i + 16)};
    }
    test::temp_dir folder;
};

TEST_F(PngWriter, ReadsBackAsThePaletteColoursTimesFour) {
    const std::string path = folder.file("small.png");
    const std::vector<uint8_t> indices = {0, 1, 15, 16, 31, 33};  // 33 shows as colour 1
    ASSERT_TRUE(write_png(path, 3, 2, indices));

    const test::rgb_image image = test::read_png(path);
    ASSERT_FALSE(image.rgb.empty()) << path;
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    for (size_t i = 0; i < indices.size(); ++i) {
        const palette_entry& colour = palette[indices[i] % 32];
        const std::array<uint8_t, 3> expected = {uint8_t(colour.r * 4), uint8_t(colour.g * 4),
                                                  uint8_t(colour.b * 4)};
        EXPECT_EQ(image.pixel(int(i) % 3, int(i) / 3), expected) << i;
    }
}

TEST_F(PngWriter, ReportsAFileItCannotWrite) {
    // Four pixels do fill 2x2, so only the missing folder can make this fail.
    const std::vector<uint8_t> indices(4);
    const std::string path = folder.file("no-such-folder/shot.png");
    EXPECT_FALSE(write_png(path, 2, 2, indices));
    EXPECT_NE(console_history().find(path), std::string::npos) << console_history();
}

TEST_F(PngWriter, RefusesPixelsThatDoNotFillTheImage) {
    // A 3x2 image needs six.
    const std::vector<uint8_t> indices(5);
    EXPECT_FALSE(write_png(folder.file("short.png"), 3, 2, indices));
    EXPECT_NE(console_history().find("3x2 image with 5 pixels"), std::string::npos);
}

}  // namespace
}  // namespace korvel
