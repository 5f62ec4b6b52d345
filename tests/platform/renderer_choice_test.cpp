/*
 * Checks how a renderer setting is read from its name and how a GL renderer string is judged to be
 * software drawing or not.
 */
#include <gtest/gtest.h>

#include "platform/renderer_choice.h"

namespace korvel {
namespace {

TEST(RendererChoice, NamesAndSoftwareRasterisers) {
    EXPECT_EQ(renderer_from_name("auto"), renderer_choice::automatic);
    EXPECT_EQ(renderer_from_name("software"), renderer_choice::software);
    EXPECT_EQ(renderer_from_name("accelerated"), renderer_choice::accelerated);
    // Names have to match exactly: a capital letter or a trailing space is enough to be refused.
    for (const char* bad : {"", "Auto", "opengl", "software "}) EXPECT_FALSE(renderer_from_name(bad)) << bad;

    // Neither "LLVM" nor "Mesa" can decide alone, as both occur in software and hardware rows.
    // "SWRAST" and "Software Rasterizer" have to be found in the case given here.
    const struct {
        const char* gl_renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI SWRAST", true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49)", false},
        {"", false},  // not a GL renderer: nothing to say against it
    };
    for (const auto& c : cases) EXPECT_EQ(software_rasteriser(c.gl_renderer), c.software) << c.gl_renderer;
}

}  // namespace
}  // namespace korvel
